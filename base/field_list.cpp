/*
 * Splits a record into strings that the object keeps until the next Split.
 */
#include "base/field_list.h"

namespace {
const std::string kEmpty;
}

int FieldList::Split(std::string_view text, char delimiter) {
    // Only the first count_ fields can hold old text.
    for (int i = 0; i < count_; ++i) fields_[i].clear();
    count_ = 0;
    std::size_t start = 0;
    while (count_ < kCapacity) {
        const std::size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) {
            // After a closing delimiter start equals the size, so "a#b#" gets no third field.
            if (start < text.size()) fields_[count_++].assign(text.substr(start));
            break;
        }
        fields_[count_++].assign(text.substr(start, end - start));
        start = end + 1;
    }
    return count_;
}

const std::string& FieldList::operator[](int index) const {
    return (index >= 0 && index < count_) ? fields_[index] : kEmpty;
}
