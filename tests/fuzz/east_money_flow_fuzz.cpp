// The detail window reads whatever East Money's stock query answers.
#include "detail_window/public_flow_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MoneyFlow flow{};
    flow.amounts.fill(7);
    const ServiceAnswer answer = ReadEastMoneyFlow(AsText(data, size), "sh600000", flow);
    // Only figures read change the flow.
    for (const double amount : flow.amounts) {
        if (answer != ServiceAnswer::Read && amount != 7) __builtin_trap();
    }
    volatile double net = MainNet(flow) + SizeNet(flow, 3);
    (void)net;
    return 0;
}
