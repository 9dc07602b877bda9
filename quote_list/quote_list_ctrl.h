#pragma once
// The list of stock rows of the watchlist and the stock hall: a table view over
// a QuoteListModel, drawn by QuoteListDelegate, sorted by a click on a header
// (ascending and descending in turn, each column on its own). The owner gives
// it its font; the header and the cells use it.
#include <QTableView>
#include <vector>

#include "quote_list/quote_list_model.h"

class QuoteListCtrl : public QTableView {
    Q_OBJECT
public:
    static constexpr int kWatchlistRowHeight = 21;
    static constexpr int kHallRowHeight = 18;

    struct Column {
        QString title;
        int width;
    };

    // table belongs to the owner and outlives the control.
    QuoteListCtrl(const std::vector<Column>& columns, QuoteRowTable& table, int rowHeight,
                  QWidget* parent = nullptr);

    QuoteListModel& Model() { return model_; }
    const QuoteListModel& Model() const { return model_; }

    // First selected row, or -1.
    int SelectedRow() const;
    // Selects row alone, makes it current and scrolls it into view.
    void SelectRow(int row);
    void SortByColumn(int column, const std::string& mode) { model_.SortByColumn(column, mode); }
    bool SortByTitle(const QString& text) { return model_.SortByTitle(text); }

private:
    static QStringList TitlesOf(const std::vector<Column>& columns);

    QuoteListModel model_;
};
