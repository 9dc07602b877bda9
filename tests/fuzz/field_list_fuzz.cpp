// FieldList splits every record the program reads.
#include "base/field_list.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte is the separator, so an empty input has nothing to split by.
    if (size == 0) return 0;
    const std::string text = AsText(data + 1, size - 1);
    FieldList fields;
    const int count = fields.Split(text, static_cast<char>(data[0]));
    if (count < 0 || count > FieldList::kCapacity) __builtin_trap();
    std::size_t total = 0;
    // Runs one index past each end, so -1 and count must also be readable without adding to the
    // total.
    for (int i = -1; i <= count; ++i) total += fields[i].size();
    if (total > text.size()) __builtin_trap();
    return 0;
}
