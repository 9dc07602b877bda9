#pragma once
// The user's trades as the windows meet them: the book in data/portfolio.db,
// the trade dialog for a stock, edits and deletes of trades (a delete asks
// first), the CSV export and import, and the positions' figures at each new
// price. Whatever changes a position's figures is told with Changed.
//
// GUI thread only; the main window owns it and hands it the quotes.
#include <QObject>
#include <QString>
#include <cstdint>
#include <string>

#include "portfolio/portfolio_book.h"

class QWidget;
class StockDirectory;
class StockQuote;

class Portfolio : public QObject {
    Q_OBJECT
public:
    static constexpr char kDatabasePath[] = "data/portfolio.db";

    Portfolio(const StockDirectory& directory, QWidget* window);

    // Opens the database at path; tells the user, in one sentence, of a
    // damaged file moved aside or of a database that cannot be opened.
    void Open(const std::string& path = kDatabasePath);
    const PortfolioBook& Book() const { return book_; }
    // The stock's name (UTF-8): the directory's, else the code.
    QString NameOf(const std::string& code) const;

    // "记一笔交易" for code; an index is refused with a message.
    void RecordTrade(const std::string& code);
    void EditTrade(std::int64_t id);
    // Asks first; a trade that later sells need is kept, with a message.
    void DeleteTrade(std::int64_t id);
    // Every trade to a CSV file; the trades of one and what was skipped.
    void ExportTo(const QString& path);
    void ImportFrom(const QString& path);

    // A stored quote: the position's figures at its price (the previous
    // close while it has none, as before the open).
    void ApplyQuote(const std::string& code, const StockQuote& quote);

Q_SIGNALS:
    // The figures of code changed ("" for every position, or positions came
    // or went).
    void Changed(const std::string& code);
    // Trades were recorded, changed, deleted or imported, or the book opened.
    void TradesChanged();

private:
    // "" when done, else the message that tells why not.
    QString Commit(const TradeChange& change) const;

    const StockDirectory& directory_;
    QWidget* window_;
    PortfolioBook book_;
};
