#pragma once
// The list of stock rows of the watchlist and the stock hall: a table view over
// a QuoteListModel, drawn by QuoteListDelegate, sorted by a click on a header
// (ascending and descending in turn, each column on its own). The owner gives
// it its font; the header and the cells use it. The table's optional columns
// follow the owner's; a right click on the header shows or hides each.
#include <QTableView>
#include <string>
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

    // table belongs to the owner and outlives the control; columns are its
    // columns of fixed role, the optional ones come from the table.
    QuoteListCtrl(const std::vector<Column>& columns, QuoteRowTable& table, int rowHeight,
                  QWidget* parent = nullptr);

    // Shows the optional columns that the user option key (data/quovix.ini)
    // names, and keeps the user's later choices there. Until then they are
    // hidden and a choice is kept nowhere.
    void KeepOptionalColumnsIn(const std::string& key);
    void ShowOptionalColumn(int column, bool shown);
    bool OptionalColumnShown(int column) const;

    QuoteListModel& Model() { return model_; }
    const QuoteListModel& Model() const { return model_; }

    // First selected row, or -1.
    int SelectedRow() const;
    // Selects row alone, makes it current and scrolls it into view.
    void SelectRow(int row);
    // The same by the row of the table, where the list shows some of them:
    // -1 when none is selected; a row not shown is not selected.
    int SelectedTableRow() const { return model_.TableRow(SelectedRow()); }
    void SelectTableRow(int tableRow) { SelectRow(model_.ShownRow(tableRow)); }
    void SortByColumn(int column, const std::string& mode) { model_.SortByColumn(column, mode); }
    bool SortByTitle(const QString& text) { return model_.SortByTitle(text); }

private:
    static QStringList TitlesOf(const std::vector<Column>& columns, const QuoteRowTable& table);
    void ShowHeaderMenu(const QPoint& at);

    QuoteListModel model_;
    std::string columnsKey_;
};
