#include "stock_hall/hall_pass.h"

#include "quotes/stock_directory.h"

HallPass::HallPass(const StockDirectory& directory, MarketPassSettings settings,
                   HallPassListener& listener)
    : directory_(directory), listener_(listener), market_(std::move(settings), *this) {}

HallPass::~HallPass() {
    Stop();
}

void HallPass::Start(int pass) {
    market_.Stop();
    content_ = directory_.Content();
    market_.Start(pass, MarketCodes(*content_));
}

void HallPass::Stop() {
    market_.Stop();
}

bool HallPass::MarketBatchArrived(int pass, MarketBatch& batch) {
    listener_.HallBatchArrived(
        pass, batch.answered ? HallRecordsOf(batch.answer, *content_) : std::vector<HallRecord>());
    return true;
}

void HallPass::MarketPassEnded(int pass) {
    listener_.HallPassEnded(pass);
}
