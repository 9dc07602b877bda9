#pragma once
// The stock hall ("选股大厅"): every stock of the directory with the quote of
// its last pass, narrowed by category, by price and change, or by a code or
// name fragment; sorted; added to the watchlist; opened in a detail window,
// whose mouse wheel then moves through the hall's list.
//
// A pass starts when the hall is made and at each "刷新数据"; its batches come
// in as they arrive. The refresh controls stay off until the main window says
// that a main-force cycle ended. The list shows lists of indexes over the
// record table (HallTable), never copies of it.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "detail_window/detail_opener.h"
#include "stock_hall/hall_pass.h"
#include "stock_hall/hall_table.h"

class DirectoryBootstrapPanel;
class OwnerDrawButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QuoteListCtrl;
class QuoteSourceChooser;
class StockDirectory;

class StockHallWindow : public QWidget, public DetailOpener, private HallPassListener {
    Q_OBJECT
public:
    // The main window's add: the add dialog for the code, which follows an
    // added code at once.
    using AddStockFunction = std::function<void(const std::string& code)>;

    // Starts the first pass. requestMainForceRefresh asks the main-force feed
    // for an early cycle. sources names the quote service of each pass (none:
    // the first alone). directory, detailWindows and sources outlive the
    // window.
    StockHallWindow(StockDirectory& directory, DetailWindowService& detailWindows,
                    AddStockFunction addStock, std::function<void()> requestMainForceRefresh,
                    QuoteSourceChooser* sources = nullptr, QWidget* parent = nullptr);
    // Stops the pass under way first.
    ~StockHallWindow() override;

    // At the end of every main-force cycle: column 9 again when the cycle
    // downloaded, and the refresh controls back in every case.
    void MainForceCycleEnded(bool downloaded);
    void FillMainForceColumn();
    void EnableRefreshControls();
    // "刷新数据": stops the pass under way (none of its rows comes after
    // this) and starts a new one over an empty table, with the quote
    // service's settings as they are now.
    void Refresh();
    // After the directory was loaded again: its categories and industries
    // anew, and a pass over its stocks.
    void DirectoryReloaded();

    // The wheel of a detail window opened here: the next entry's code#name,
    // or "" at either end (after telling the user) or without a selection.
    std::string MoveInList(int wheel) override;

    QuoteListCtrl& List() { return *list_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateSearchControls();
    void LayOut();
    void FillCategories();
    void ShowRows(std::vector<int> records, int sortColumn);
    void ChooseCategory(int index);
    void SearchConditions();
    void SearchCode();
    void ChooseSort(int index);
    void AddSelected();
    void OpenSelected();
    void ExportList();
    void DirectoryBuilt(const std::string& path);
    // On the pass's thread.
    void HallBatchArrived(int pass, std::vector<HallRecord> records) override;
    void HallPassEnded(int pass) override;
    void HallFiguresArrived(int pass, std::vector<ServiceFigures> figures) override;
    void AddRecords(int pass, std::vector<HallRecord> records);
    void EndPass(int pass);

    StockDirectory& directory_;
    DetailWindowService& detailWindows_;
    const AddStockFunction addStock_;
    const std::function<void()> requestMainForceRefresh_;
    QuoteSourceChooser* const sources_;
    HallTable table_;
    int passNumber_ = 0;

    QLabel* categoryLabel_ = nullptr;
    QListWidget* categories_ = nullptr;
    OwnerDrawButton* refresh_ = nullptr;
    OwnerDrawButton* add_ = nullptr;
    OwnerDrawButton* view_ = nullptr;
    QComboBox* sortChoice_ = nullptr;
    OwnerDrawButton* export_ = nullptr;
    OwnerDrawButton* priceSort_ = nullptr;
    QGroupBox* conditionGroup_ = nullptr;
    QLabel* conditionLabels_[4] = {};
    QLineEdit* lowestPrice_ = nullptr;
    QLineEdit* highestPrice_ = nullptr;
    QLabel* ratioLabel_ = nullptr;
    QLineEdit* lowestRatio_ = nullptr;
    QComboBox* lowestChange_ = nullptr;
    QComboBox* highestChange_ = nullptr;
    OwnerDrawButton* conditionSearch_ = nullptr;
    QGroupBox* codeGroup_ = nullptr;
    QLineEdit* codeText_ = nullptr;
    OwnerDrawButton* codeSearch_ = nullptr;
    QuoteListCtrl* list_ = nullptr;
    QPlainTextEdit* status_ = nullptr;
    DirectoryBootstrapPanel* bootstrap_ = nullptr;
    // Last: stopped first, before the table it reports into goes away.
    std::unique_ptr<HallPass> pass_;
};
