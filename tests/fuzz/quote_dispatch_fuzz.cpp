// The poll hands every answer of the quote service, whole, to Dispatch.
#include "quotes/minute_series.h"
#include "quotes/quote_manager.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const char* const kFollowed[] = {"sh600000", "sz000001", "sh000001", "sz300750"};

bool IsFollowed(const std::string& code) {
    for (const char* followed : kFollowed) {
        if (code == followed) return true;
    }
    return false;
}

void CheckSeries(const MinuteSeries& series) {
    if (series.current < 0 || series.current > MinuteSeries::kLastLabelledSlot ||
        series.slots.size() != MinuteSeries::kSlotCount) {
        __builtin_trap();
    }
}

// Stands for the main window and a detail window: what they are handed must
// be a followed code with a sound series.
class Probe : public QuoteListener, public DetailWindowListener {
public:
    void OnQuoteStored(const std::string& code, const MinuteSeries& series) override {
        if (!IsFollowed(code)) __builtin_trap();
        CheckSeries(series);
    }
    void OnPollStatus(const std::string&) override {}
    void UpdateFromSeries(const MinuteSeries& series, int) override { CheckSeries(series); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Probe probe;
    static QuoteManager* const quotes = [] {
        auto* manager = new QuoteManager;
        manager->SetQuoteListener(&probe);
        manager->Follow(kFollowed[0], &probe);
        for (const char* code : kFollowed) manager->Follow(code, nullptr);
        return manager;
    }();
    quotes->Dispatch(AsText(data, size));
    for (const char* code : kFollowed) {
        const auto series = quotes->SeriesOf(code);
        if (!series) __builtin_trap();
        CheckSeries(*series);
    }
    return 0;
}
