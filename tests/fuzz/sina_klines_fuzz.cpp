// The K-line window reads whatever Sina's getKLineData answers.
#include "kline/kline_readers.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/klines_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckBars(ReadSinaKlines(AsText(data, size)));
    return 0;
}
