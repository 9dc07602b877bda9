/*
 * Runs one hall pass as two market passes in a row, quotes first and then, if set, the second
 * service's figures. Start takes a directory snapshot that both passes use; quote batches come to
 * HallPass itself and become records, while figure batches go through FiguresListener straight to
 * the hall's listener. The end of the quotes is what starts the figures.
 */
#include "stock_hall/hall_pass.h"

#include "quotes/quote_source_chooser.h"
#include "quotes/stock_directory.h"

HallPassSettings HallPassSettingsNow(QuoteSourceChooser* sources) {
    HallPassSettings settings;
    const QuoteSource source = sources != nullptr ? sources->Current() : QuoteSource::kSina;
    settings.quotes = MarketPassSettingsFor(QuoteServiceOf(source));
    if (sources != nullptr && source == QuoteSource::kSina)
        settings.figures = MarketPassSettingsFor(QuoteServiceOf(QuoteSource::kTencent));
    settings.sources = sources;
    return settings;
}

HallPass::HallPass(const StockDirectory& directory, HallPassSettings settings,
                   HallPassListener& listener)
    : directory_(directory),
      listener_(listener),
      sources_(settings.sources),
      figuresListener_(listener),
      figures_(settings.figures ? std::make_unique<MarketPass>(*settings.figures, figuresListener_)
                                : nullptr),
      market_(std::move(settings.quotes), *this) {}

HallPass::~HallPass() {
    Stop();
}

void HallPass::Start(int pass) {
    // Must come first: the threads of a running pass read content_ and write brought_, which are
    // replaced next.
    Stop();
    content_ = directory_.Content();
    brought_ = false;
    market_.Start(pass, MarketCodes(*content_));
}

void HallPass::Stop() {
    // The quotes first: their end starts the figures.
    market_.Stop();
    if (figures_) figures_->Stop();
}

bool HallPass::MarketBatchArrived(int pass, MarketBatch& batch) {
    std::vector<HallRecord> records;
    // A failed batch is still passed on, with no records, so the listener hears of each batch.
    if (batch.answered) records = HallRecordsOf(batch.answer, *content_, batch.figures);
    // One batch with records is enough for the whole pass; later empty ones do not take it back.
    brought_ = brought_ || !records.empty();
    listener_.HallBatchArrived(pass, std::move(records));
    return true;
}

void HallPass::MarketPassEnded(int pass) {
    if (sources_ != nullptr) sources_->Report(market_.Settings().source, brought_);
    listener_.HallPassEnded(pass);
    // Started after the listener has heard the end of the quotes, with the same pass number and
    // the same snapshot, so the figures belong to records already handed over.
    if (figures_) figures_->Start(pass, MarketCodes(*content_));
}

bool HallPass::FiguresListener::MarketBatchArrived(int pass, MarketBatch& batch) {
    if (!batch.figures.empty()) listener_.HallFiguresArrived(pass, std::move(batch.figures));
    return true;
}
