/*
 * Computes the texts, colours and boxes of a detail window's body without painting them.
 * ComputePanel passes one PanelWriter, which appends to the figure, to the row functions of the
 * mode, then adds the mode's chart and, for a stock in the standard mode, the order book. Labelled
 * rows are placed by offsets from the client's top left corner. Book lines hang from its right
 * edge and move a cursor inside the writer, so the order of the calls is their order on screen.
 */
#include "detail_window/panel_figure.h"

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/text_utils.h"
#include "detail_window/detail_figures.h"
#include "quotes/stock_quote.h"

namespace {

// Amounts stand further right of their labels than prices, because labels such as "主力净额:" are
// longer.
constexpr int kPriceValueOffset = 35;
constexpr int kAmountValueOffset = 55;
constexpr int kColumnStep = 130;
constexpr int kTextHeight = 14;
// Both are distances from the client's right edge, so a book line is 130 pixels wide.
constexpr int kOrderBookLeft = 135;
constexpr int kOrderBookRight = 5;
constexpr int kOrderBookTop = 55;

// Holds a reference to the figure it fills, so the figure must outlive the writer.
class PanelWriter {
public:
    PanelWriter(PanelFigure& figure, const PixelRect& client) : figure_(figure), client_(client) {}

    // A label in black with a price and its change against reference 35
    // pixels right of it.
    void Price(int column, int y, const char* label, double value, double reference) {
        Text(column, y, label, 0, FigureColour::Black);
        Text(column, y, PriceWithChange(value, reference), kPriceValueOffset,
             ColourAgainst(value, reference));
    }
    // The average: no average (no trade yet, or an index) shows 0.00 (-) in black.
    void Average(int column, int y, std::optional<double> average, double reference) {
        if (average) return Price(column, y, "均价:", *average, reference);
        Text(column, y, "均价:", 0, FigureColour::Black);
        Text(column, y, PriceWithChange(0, 0), kPriceValueOffset, FigureColour::Black);
    }
    // A label with an amount 55 pixels right of it.
    void Amount(int column, int y, const char* label, double value, double reference) {
        Text(column, y, label, 0, FigureColour::Black);
        Text(column, y, RiseSign(value, reference) + FormatAmount(value), kAmountValueOffset,
             ColourAgainst(value, reference));
    }

    // One line of the order-book column, vertically centred in its 14 pixels.
    void BookLine(std::string text, FigureColour colour) {
        const PixelRect box{client_.right - kOrderBookLeft, bookTop_,
                            client_.right - kOrderBookRight, bookTop_ + kTextHeight};
        figure_.texts.push_back({std::move(text), colour, box, TextAlign::Left, true});
        // Each line takes 15 pixels: one that starts at 55 ends at 69, and the next starts at 70.
        bookTop_ = box.bottom + 1;
    }
    // A line one pixel below the last line; the next line starts two below it.
    void BookSeparator() {
        const int y = bookTop_;
        figure_.separators.push_back(
            {{client_.right - kOrderBookLeft, y}, {client_.right - kOrderBookRight, y}});
        bookTop_ = y + 2;
    }

    // Columns 0 to 3 start 5, 135, 265 and 395 pixels from the client's left edge.
    int Column(int index) const { return client_.left + 5 + index * kColumnStep; }
    int Row(int offset) const { return client_.top + offset; }

private:
    // For UTF-8 literals, which are converted to GBK here. The overload below takes its text as it
    // is, so a Chinese literal has to come through this one.
    void Text(int x, int y, const char* utf8, int offset, FigureColour colour) {
        Text(x, y, Gbk(utf8), offset, colour);
    }
    void Text(int x, int y, std::string text, int offset, FigureColour colour) {
        // The box ends at the client's right edge, not at the next column, so the column width
        // does not limit a long value.
        const PixelRect box{x + offset, y, client_.right, y + kTextHeight};
        figure_.texts.push_back({std::move(text), colour, box, TextAlign::Left, false});
    }

    PanelFigure& figure_;
    PixelRect client_;
    // Initialised from client_, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    int bookTop_ = client_.top + kOrderBookTop;
};

// Three rows of two columns. The row offsets differ by 14, the text height, so the boxes touch
// without overlapping.
void MinimalRows(PanelWriter& w, const StockQuote& q, std::optional<double> average) {
    const int left = w.Column(0), right = w.Column(1);
    w.Price(left, w.Row(26), "当前:", q.price, q.prevClose);
    w.Average(right, w.Row(26), average, q.prevClose);
    w.Price(left, w.Row(40), "今开:", q.open, q.prevClose);
    w.Price(right, w.Row(40), "昨收:", q.prevClose, q.prevClose);
    w.Price(left, w.Row(54), "最高:", q.high, q.prevClose);
    w.Price(right, w.Row(54), "最低:", q.low, q.prevClose);
}

// The two rows of the compact and standard modes; the standard mode shows the
// total amount of an index too.
void FigureRows(PanelWriter& w, const DetailState& state, bool totalForIndex) {
    const StockQuote& q = state.Latest();
    const bool index = state.IsIndex();
    const int top = w.Row(26), second = w.Row(40);
    w.Price(w.Column(0), top, "当前:", q.price, q.prevClose);
    w.Average(w.Column(1), top, AveragePrice(q.amount, q.volume, index), q.prevClose);
    w.Price(w.Column(2), top, "昨收:", q.prevClose, q.prevClose);
    // For an index, this place stays empty, and so does the one below it unless totalForIndex is
    // set.
    if (!index) w.Amount(w.Column(3), top, "主力净额:", MainNet(state.Flow()), 0);
    w.Price(w.Column(0), second, "最高:", q.high, q.prevClose);
    w.Price(w.Column(1), second, "最低:", q.low, q.prevClose);
    w.Price(w.Column(2), second, "今开:", q.open, q.prevClose);
    // The total is its own reference: it compares as equal, neither above nor below.
    if (!index || totalForIndex) w.Amount(w.Column(3), second, "总 金 额:", q.amount, q.amount);
}

std::string BookLevel(const char* side, int level, const QuoteLevel& quoteLevel) {
    return Gbk(side) + std::to_string(level) + ": " + FormatFixed(quoteLevel.price, 2) + "  [" +
           std::to_string(quoteLevel.volume / 100) + "]";
}

// Measured from the client's top, the asks start at 55, the first separator is at 130, the bids
// start at 132, the second separator is at 207 and the money flow starts at 209. Its six lines end
// at 298.
void OrderBook(PanelWriter& w, const DetailState& state) {
    const StockQuote& q = state.Latest();
    for (int level = 5; level >= 1; --level) {
        // levels holds the bids at 0 to 4 and the asks at 5 to 9, level 1 first. Ask 5 (levels[9])
        // is written first, so ask 1 and bid 1 meet at the separator.
        const QuoteLevel& ask = q.levels[4 + level];
        w.BookLine(BookLevel("卖", level, ask), ColourAgainst(ask.price, q.prevClose));
    }
    w.BookSeparator();
    for (int level = 1; level <= 5; ++level) {
        const QuoteLevel& bid = q.levels[level - 1];
        w.BookLine(BookLevel("买", level, bid), ColourAgainst(bid.price, q.prevClose));
    }
    w.BookSeparator();
    const MoneyFlow& flow = state.Flow();
    // In the order of SizeNet's sizes, since the index is passed to it.
    const char* sizes[] = {"超大净值: ", "大单净值: ", "中单净值: ", "小单净值: "};
    for (int size = 0; size < 4; ++size) {
        const double net = SizeNet(flow, size);
        w.BookLine(Gbk(sizes[size]) + RiseSign(net, 0) + FormatAmount(net), ColourAgainst(net, 0));
    }
    w.BookLine(Gbk("主力净额: ") + RiseSign(MainNet(flow), 0) + FormatAmount(MainNet(flow)),
               ColourAgainst(MainNet(flow), 0));
    w.BookLine(Gbk("总 金 额: ") + FormatAmount(q.amount), FigureColour::Black);
}

}  // namespace

PanelFigure ComputePanel(DisplayMode mode, const DetailState& state, const PixelRect& client,
                         std::optional<PixelPoint> pointer) {
    PanelFigure figure;
    PanelWriter writer(figure, client);
    const bool index = state.IsIndex();
    switch (mode) {
        case DisplayMode::Minimal:
            MinimalRows(writer, state.Latest(),
                        AveragePrice(state.Latest().amount, state.Latest().volume, index));
            break;
        case DisplayMode::Compact:
            FigureRows(writer, state, false);
            figure.chart = ComputeChart(ChartVariant::Range, state.Slots(), state.LatestIndex(),
                                        index, pointer);
            break;
        case DisplayMode::Standard:
            FigureRows(writer, state, true);
            figure.chart = ComputeChart(ChartVariant::Percent, state.Slots(), state.LatestIndex(),
                                        index, pointer);
            // The book needs a latest slot and a stock; otherwise the standard mode shows just the
            // rows and the chart.
            if (state.LatestIndex() >= 0 && !index) OrderBook(writer, state);
            break;
    }
    return figure;
}

std::string CaptionNote(DisplayMode mode, const DetailState& state) {
    if (mode == DisplayMode::Minimal || state.IsIndex()) return {};
    return state.MoneyFlowNote();
}
