// LineReader and SectionFile read settings pages, answers and hand-edited files.
#include "base/line_reader.h"
#include "base/section_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = AsText(data, size);
    LineReader reader;
    reader.SetText(text);
    std::string line;
    int lines = 0;
    while (reader.NextRawLine(line) == 0) {
        if (line.empty() || line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
        ++lines;
    }
    // Each line returned holds at least one character, so there can't be more lines than bytes: 3
    // bytes give at most 3.
    if (static_cast<std::size_t>(lines) > text.size()) __builtin_trap();

    SectionFile file;
    file.SetText(text);
    // The values found are ignored here, as these lookups only have to survive the text.
    file.GetValue("[GP_DATA]");
    file.HasKey("[HTML_END]");
    std::vector<std::string> items;
    file.GetList("[FILE_LIST_BEGIN]", "[FILE_LIST_END]", items, 500);
    if (items.size() > 500) __builtin_trap();

    // The same bytes go in once more through a file, to run the loading path as well.
    reader.Load(WriteScratchFile(text));
    return 0;
}
