// The main-force feed reads every page that the fund-flow service answers.
#include <algorithm>

#include "quotes/main_force_page.h"
#include "quotes/stock_directory.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Loaded once and kept for the whole run, so what one input stores is still there for the
    // next.
    static StockDirectory directory;
    static const int loaded = directory.Load(
        WriteScratchFile("sh000001\tindex\r\nsz000001\ta\r\nsh600000\tb\r\nsz300750\tc\r\n"));
    const std::string answer = AsText(data, size);
    const int stored = ApplyMainForcePage(answer, directory);
    // Each stored figure must be backed by two quote marks of the answer, so 5 marks allow at most
    // 2.
    const auto quotes = std::count(answer.begin(), answer.end(), '"');
    if (loaded != 4 || stored < 0 || stored > quotes / 2) __builtin_trap();
    if (!directory.MainForceNet(directory.EntryAt(0)).empty()) __builtin_trap();
    return 0;
}
