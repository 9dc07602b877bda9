// The detail window reads every money-flow page that the settings page's
// service answers, in GBK or in UTF-8.
#include <cmath>

#include "detail_window/money_flow.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page = AsText(data, size);
    MoneyFlow flow{};
    flow.amounts.fill(7);
    ReadMoneyFlowPage(page, flow);
    // A figure changes only after its mark, which ends in "\">".
    const bool marked = page.find("\">") != std::string::npos;
    for (const double amount : flow.amounts) {
        if (!marked && amount != 7) __builtin_trap();
    }
    volatile double net = MainNet(flow) + SizeNet(flow, 3);
    (void)net;
    return 0;
}
