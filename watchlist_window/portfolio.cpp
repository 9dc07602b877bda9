/*
 * Stands between the trade book and the user: dialogs and files bring changes in, the book accepts
 * or refuses them, and signals tell the windows to redraw. A change goes to book_ first, and
 * Commit turns its outcome into a text that is empty on success and otherwise the message to show.
 * After a successful change TradesChanged goes out before Changed, so what depends on the set of
 * trades is settled before the figures are drawn. Quotes take a shorter path through ApplyQuote,
 * which raises only Changed.
 */
#include "watchlist_window/portfolio.h"

#include <QFileInfo>
#include <ctime>

#include "base/atomic_file.h"
#include "base/china_time.h"
#include "base/line_reader.h"
#include "base/number_format.h"
#include "base/text_utils.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "watchlist_window/trade_dialog.h"

namespace {

void Message(QWidget* parent, const QString& text) {
    ShowMessage(parent, QStringLiteral("Quovix"), text);
}

QString Ascii(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

Portfolio::Portfolio(const StockDirectory& directory, QWidget* window)
    : QObject(window), directory_(directory), window_(window) {}

void Portfolio::Open(const std::string& path) {
    const StoreState state = book_.Open(path, std::time(nullptr));
    const QString file = QString::fromStdString(path);
    // Tested before the state, so a damaged file is reported as such even if its replacement could
    // not be opened, and the user gets one message at most.
    if (!book_.Store().MovedAside().empty()) {
        Message(window_,
                QStringLiteral("交易数据库 %1 已损坏,已改名为 %2 保留,并新建了一个空的数据库。")
                    .arg(file,
                         QFileInfo(QString::fromStdString(book_.Store().MovedAside())).fileName()));
    } else if (state == StoreState::Unavailable) {
        Message(window_, QStringLiteral("无法打开交易数据库 %1,本次不能记录交易。").arg(file));
    }
    // Sent whatever the outcome, so the windows match the book even when the database could not be
    // opened.
    Q_EMIT TradesChanged();
    Q_EMIT Changed({});
}

QString Portfolio::NameOf(const std::string& code) const {
    const DirectoryEntry* stock = directory_.Find(code);
    return stock != nullptr ? FromGbk(stock->name) : Ascii(code);
}

// Saves nothing itself: the caller has already asked the book for the change and passes in the
// outcome. NotSaved leaves the switch for the message at the end.
QString Portfolio::Commit(const TradeChange& change) const {
    switch (change.fault) {
        case TradeFault::None:
            return {};
        case TradeFault::Oversold: {
            const Trade& sell = change.oversell.sell;
            return QStringLiteral("卖出数量超过持仓:%1 %2 卖出 %3 股时只持有 %4 股")
                .arg(Ascii(sell.date), Ascii(sell.time))
                .arg(sell.quantity)
                .arg(change.oversell.held);
        }
        case TradeFault::Duplicate:
            return QStringLiteral("这笔交易已经记录过了");
        case TradeFault::NotFound:
            return QStringLiteral("这笔交易已不存在");
        case TradeFault::NotSaved:
            break;
    }
    return QStringLiteral("交易未能保存:无法写入交易数据库");
}

void Portfolio::RecordTrade(const std::string& code) {
    if (IsIndexCode(code)) {
        Message(window_, QStringLiteral("指数不能记录交易"));
        return;
    }
    // The dialog hands the entered trade to the lambda; an empty text in return means the book has
    // taken it, any other text is the reason why not.
    TradeDialog dialog(
        code, NameOf(code), book_.SharesHeld(code), std::nullopt,
        [this](const Trade& trade) {
            const QString refusal = Commit(book_.Add(trade));
            if (!refusal.isEmpty()) return refusal;
            // Add has succeeded by now, which is what lets PositionOf be dereferenced below. One
            // trade there means a new position and an empty code; with two or more, only that code
            // is announced.
            Q_EMIT TradesChanged();
            // A first trade adds a position: the lists change.
            Q_EMIT Changed(book_.PositionOf(trade.code)->trades.size() == 1 ? std::string()
                                                                            : trade.code);
            return refusal;
        },
        window_);
    dialog.exec();
}

void Portfolio::EditTrade(std::int64_t id) {
    const Trade* trade = book_.Find(id);
    if (trade == nullptr) return;
    const std::string code = trade->code;
    // The lambda keeps the id and not the pointer, so the book is asked for the trade anew when
    // the user confirms.
    TradeDialog dialog(
        code, NameOf(code), book_.SharesHeld(code), *trade,
        [this, id](const Trade& changed) {
            const QString refusal = Commit(book_.Replace(id, changed));
            if (!refusal.isEmpty()) return refusal;
            Q_EMIT TradesChanged();
            Q_EMIT Changed({});
            return refusal;
        },
        window_);
    dialog.exec();
}

void Portfolio::DeleteTrade(std::int64_t id) {
    const Trade* trade = book_.Find(id);
    if (trade == nullptr) return;
    // Each arg call fills the lowest markers left: the four texts take %1 to %4, then the quantity
    // %5 and the price %6.
    const QString question =
        QStringLiteral("删除这笔交易吗?\n%1 %2 %3 %4 %5 股,价格 %6")
            .arg(NameOf(trade->code), Ascii(trade->date), Ascii(trade->time),
                 trade->side == TradeSide::Buy ? QStringLiteral("买入") : QStringLiteral("卖出"))
            .arg(trade->quantity)
            .arg(Ascii(FormatFixed(trade->price, 3)));
    // The trade pointer is not used past this question. The removal goes by id and can still be
    // refused, for instance when later sells need these shares.
    if (!AskQuestion(window_, QStringLiteral("删除交易"), question)) return;
    const QString refusal = Commit(book_.Remove(id));
    if (!refusal.isEmpty()) {
        Message(window_, refusal);
        return;
    }
    Q_EMIT TradesChanged();
    Q_EMIT Changed({});
}

void Portfolio::ExportTo(const QString& path) {
    if (!WriteFileAtomically(path.toStdString(), ExportTradesCsv(book_.AllTrades())))
        Message(window_, QStringLiteral("无法写入文件:") + path);
}

void Portfolio::ImportFrom(const QString& path) {
    LineReader file;
    if (file.Load(path.toStdString()) != 0) {
        Message(window_, QStringLiteral("无法读取文件:") + path);
        return;
    }
    const TradeImport imported = book_.Import(file.Text());
    if (!imported.saved) {
        // Commit gets an outcome built on the spot, just for its text, so a failed import reads
        // like a single trade that could not be saved.
        Message(window_, Commit({TradeFault::NotSaved, {}}));
        return;
    }
    QString report = QStringLiteral("导入 %1 笔交易").arg(imported.added);
    // Skipped lines are listed even when nothing was added. The signals further down need at least
    // one new trade and go out before the report is shown.
    for (const SkippedLine& skipped : imported.skipped) {
        report +=
            QStringLiteral("\n第%1行 %2: %3")
                .arg(skipped.line)
                .arg(QString::fromStdString(skipped.text), QString::fromStdString(skipped.why));
    }
    if (imported.added > 0) {
        Q_EMIT TradesChanged();
        Q_EMIT Changed({});
    }
    ShowMessage(window_, QStringLiteral("导入交易"), report);
}

void Portfolio::ApplyQuote(const std::string& code, const StockQuote& quote) {
    const double price = quote.price > 0 ? quote.price : quote.prevClose;
    // With neither a price nor a previous close the quote is dropped, and the day check below
    // waits for the next usable one. The negated test turns away NaN as well.
    if (!(price > 0)) return;
    // After midnight every position's day starts anew.
    if (book_.SetToday(ChinaDayText(std::time(nullptr)))) Q_EMIT Changed({});
    // The book and the signal both get the lower-case code: "SH600000" is announced as "sh600000",
    // and only when SetQuote returns true.
    const std::string held = GbkAsciiLower(code);
    if (book_.SetQuote(held, quote.prevClose, price)) Q_EMIT Changed(held);
}
