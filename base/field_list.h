#pragma once
// Cuts a record into at most 100 fields at a delimiter. Fields beyond the count
// read as the empty text, so callers index fields directly.
#include <array>
#include <string>
#include <string_view>

class FieldList {
public:
    static constexpr int kCapacity = 100;

    // Returns the count. "a#b#c" gives 3, "a#b#" 2, "a##b" 3, "" 0; text past
    // the 100th field is dropped.
    int Split(std::string_view text, char delimiter);
    // The field at index, or the empty text for any index outside the count.
    const std::string& operator[](int index) const;
    int Count() const { return count_; }

private:
    std::array<std::string, kCapacity> fields_;
    int count_ = 0;
};
