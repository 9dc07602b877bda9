/*
 * Puts a tab bar above the watchlist's list and narrows the list to the group whose tab is chosen.
 * Tab 0 stands for all stocks and group n has tab n + 1, so Current() is negative when no group is
 * shown. The groups hold codes rather than rows; ShowRows turns them into rows, and has to run
 * again whenever the watchlist or a group changes. Rows dragged in the list arrive through
 * eventFilter and end in MoveTo, as do the moves by one row.
 */
#include "watchlist_window/watch_groups_view.h"

#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>

#include "base/text_utils.h"
#include "quote_list/quote_list_ctrl.h"
#include "quote_list/watch_group_rows.h"
#include "quote_list/watchlist.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/shared_resources.h"

namespace {

constexpr int kBarGap = 2;

// The table rows the list shows, in its order.
std::vector<int> ShownTableRows(const QuoteListModel& model) {
    std::vector<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) rows.push_back(model.TableRow(row));
    return rows;
}

}  // namespace

WatchGroupsView::WatchGroupsView(QuoteListCtrl* list, Watchlist& watchlist, QWidget* window,
                                 std::string path)
    : QObject(window),
      list_(list),
      watchlist_(watchlist),
      window_(window),
      groups_(std::move(path)),
      bar_(new QTabBar(window)) {
    bar_->setObjectName(QStringLiteral("groupTabs"));
    bar_->setFont(ListFont());
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setElideMode(Qt::ElideRight);
    bar_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Stays hidden until LayOut has a place for it and there is a group to show.
    bar_->hide();
    connect(bar_, &QTabBar::currentChanged, this, [this] { ShowRows(); });
    connect(bar_, &QWidget::customContextMenuRequested, this, &WatchGroupsView::ShowBarMenu);
    // A scrolling view gets its mouse events on the viewport, so a filter on the list itself would
    // miss them.
    list_->viewport()->installEventFilter(this);
}

void WatchGroupsView::Load() {
    groups_.Load();
    Rebuild();
}

void WatchGroupsView::LayOut(int left, int top, int width, bool shown) {
    // Kept for Rebuild, which lays out again when the number of groups changes.
    left_ = left;
    top_ = top;
    width_ = width;
    shown_ = shown;
    const bool bar = shown && groups_.Count() > 0;
    bar_->setGeometry(left, top, width, kBarHeight);
    bar_->setVisible(bar);
    const int listTop = bar ? top + kBarHeight + kBarGap : top;
    // The list's lower edge stays where it is and only its top moves, so the list must have its
    // bottom before this is called. QRect::bottom() is the last pixel: top 100 and height 300 give
    // 399, hence the 1.
    const int listBottom = list_->geometry().bottom() + 1;
    list_->setGeometry(left, listTop, width, std::max(0, listBottom - listTop));
}

int WatchGroupsView::Current() const {
    // The third tab is group 1 and the first gives -1. A bar without tabs gives -2, which also
    // counts as no group.
    return bar_->currentIndex() - 1;
}

void WatchGroupsView::ShowGroup(int group) {
    // A change of tab reaches ShowRows through currentChanged; choosing the tab already shown does
    // nothing.
    bar_->setCurrentIndex(group + 1);
}

void WatchGroupsView::Rebuild() {
    // Read before the tabs go, as removing them changes the current index.
    const int current = Current();
    // Each removal and insertion could emit currentChanged, and ShowRows would then work with a
    // half-built bar.
    const QSignalBlocker quiet(bar_);
    while (bar_->count() > 0) bar_->removeTab(0);
    bar_->addTab(FromGbk(AllStocksTabName()));
    for (const WatchGroup& group : groups_.Groups()) bar_->addTab(FromGbk(group.name));
    // If the last of three groups was shown and removed, min(2, 1) + 1 = 2 picks the new last one.
    // From the first tab, -1 leads back to 0.
    bar_->setCurrentIndex(std::min(current, groups_.Count() - 1) + 1);
    // The list loses or gains the tabs' room.
    if (width_ > 0) LayOut(left_, top_, width_, shown_);
    // Called directly, as the bar's signals are still blocked.
    ShowRows();
}

void WatchGroupsView::ShowRows() {
    const int group = Current();
    // The selection belongs to the rows shown before and would not fit the new ones.
    list_->clearSelection();
    if (group < 0) {
        if (!list_->Model().ShowsAllRows()) list_->Model().ShowAllRows();
        return;
    }
    list_->Model().ShowRows(
        GroupRows(watchlist_.Rows(), groups_.Groups()[static_cast<std::size_t>(group)]));
}

void WatchGroupsView::RowsChanged() {
    // Without a group the list is not narrowed, so there is nothing to pick out again.
    if (Current() >= 0) ShowRows();
}

void WatchGroupsView::StockAdded(const std::string& code) {
    // A stock added while a group is shown joins it; otherwise it would not appear in the list the
    // user is looking at.
    if (Current() >= 0) groups_.AddCode(Current(), code);
    RowsChanged();
}

void WatchGroupsView::StockDeleted(const std::string& code) {
    // The code may stand in several rows, and the groups forget it only when the last has gone.
    // The row must therefore be deleted before this is called. Index codes keep their groups.
    if (!IsIndexCode(code) && !HasCodeRow(watchlist_.Rows(), code)) groups_.ForgetCode(code);
    RowsChanged();
}

void WatchGroupsView::CodeChanged(const std::string& from, const std::string& to) {
    // If another row still has the old code, the groups keep it.
    if (!HasCodeRow(watchlist_.Rows(), from)) groups_.RenameCode(from, to);
    RowsChanged();
}

// True means that a group is shown and the removal was dealt with here, even when no row was
// selected; the stock stays in the watchlist. False leaves the matter to the caller.
bool WatchGroupsView::RemoveSelected() {
    const int group = Current();
    if (group < 0) return false;
    const int row = list_->SelectedTableRow();
    if (row >= 0 && groups_.RemoveCode(group, watchlist_.Rows().Text(row, kColCode))) ShowRows();
    return true;
}

bool WatchGroupsView::MoveSelected(bool up) {
    if (Current() < 0) return false;
    const int row = list_->SelectedRow();
    // Up from row 0 asks for -1; MoveTo changes nothing unless groups_.Move accepts the target.
    if (row >= 0) MoveTo(row, up ? row - 1 : row + 1);
    return true;
}

void WatchGroupsView::MoveTo(int from, int to) {
    const int group = Current();
    // from and to count the rows as shown, so Move gets the codes in that same order.
    const std::vector<std::string> shown =
        CodesOfRows(watchlist_.Rows(), ShownTableRows(list_->Model()));
    if (!groups_.Move(group, shown, from, to)) return;
    ShowRows();
    // ShowRows has cleared the selection; it is set again on the moved row, so that a further move
    // takes the same stock.
    list_->SelectRow(to);
}

void WatchGroupsView::AddMenuEntries(QMenu* menu, const std::string& code) {
    menu->addSeparator();
    QMenu* into = menu->addMenu(QStringLiteral("加入分组"));
    for (int group = 0; group < groups_.Count(); ++group) {
        QAction* member =
            into->addAction(FromGbk(groups_.Groups()[static_cast<std::size_t>(group)].name), this,
                            [this, group, code](bool checked) {
                                if (checked)
                                    groups_.AddCode(group, code);
                                else
                                    groups_.RemoveCode(group, code);
                                RowsChanged();
                            });
        member->setCheckable(true);
        member->setChecked(groups_.Contains(group, code));
        // Without a code there is nothing to put in a group, but a new group can still be made
        // below.
        member->setEnabled(!code.empty());
    }
    if (groups_.Count() > 0) into->addSeparator();
    into->addAction(QStringLiteral("新建分组..."), this, [this, code] {
        const QString name = AskName(QStringLiteral("新建分组"), {});
        if (name.isEmpty() || !CreateGroup(name)) return;
        // The group just created is taken to be the last one.
        if (!code.empty()) groups_.AddCode(groups_.Count() - 1, code);
        RowsChanged();
    });
    if (Current() >= 0 && !code.empty())
        menu->addAction(QStringLiteral("从本组移除"), this, [this, code] {
            // The group is asked for when the entry is chosen, not when the menu is built.
            groups_.RemoveCode(Current(), code);
            ShowRows();
        });
}

void WatchGroupsView::ShowBarMenu(const QPoint& at) {
    // The first tab gives -1 and the empty part of the bar -2; both offer only a new group.
    const int group = bar_->tabAt(at) - 1;
    QMenu menu(bar_);
    menu.addAction(QStringLiteral("新建分组..."), this, [this] {
        const QString name = AskName(QStringLiteral("新建分组"), {});
        if (!name.isEmpty()) CreateGroup(name);
    });
    if (group >= 0) {
        const QString current = FromGbk(groups_.Groups()[static_cast<std::size_t>(group)].name);
        menu.addAction(QStringLiteral("重命名分组..."), this, [this, group, current] {
            const QString name = AskName(QStringLiteral("重命名分组"), current);
            if (!name.isEmpty()) RenameGroup(group, name);
        });
        menu.addAction(QStringLiteral("删除分组"), this, [this, group] { RemoveGroup(group); });
    }
    menu.exec(bar_->mapToGlobal(at));
}

QString WatchGroupsView::AskName(const QString& title, const QString& current) {
    // Cancelling and entering only blanks both return an empty name, and the callers then do
    // nothing.
    return QInputDialog::getText(window_, title, QStringLiteral("分组名称:"), QLineEdit::Normal,
                                 current)
        .trimmed();
}

// renaming is the index of the group whose name is being changed, or -1 for a new group. A refused
// name is explained to the user here, so callers just stop.
bool WatchGroupsView::NameUsable(int renaming, const QString& name) {
    QString why;
    switch (groups_.CheckName(ToGbk(name), renaming)) {
        case WatchGroups::NameProblem::kNone:
            return true;
        case WatchGroups::NameProblem::kEmpty:
            why = QStringLiteral("请输入分组名称");
            break;
        case WatchGroups::NameProblem::kReserved:
            why = QStringLiteral("“全部”是所有自选股的标签,请换一个名称");
            break;
        case WatchGroups::NameProblem::kHasSeparator:
            why = QStringLiteral("分组名称不能含有#");
            break;
        case WatchGroups::NameProblem::kTaken:
            why = QStringLiteral("已有同名分组");
            break;
    }
    ShowMessage(window_, QStringLiteral("Quovix"), why);
    return false;
}

bool WatchGroupsView::CreateGroup(const QString& name) {
    if (!NameUsable(-1, name) || !groups_.Create(ToGbk(name))) return false;
    // The new tab is added but the one shown stays current.
    Rebuild();
    return true;
}

bool WatchGroupsView::RenameGroup(int group, const QString& name) {
    if (!NameUsable(group, name) || !groups_.Rename(group, ToGbk(name))) return false;
    // Only the label changes, so the rows need no rebuilding. The name is read back from groups_,
    // to show it as it is stored.
    bar_->setTabText(group + 1, FromGbk(groups_.Groups()[static_cast<std::size_t>(group)].name));
    return true;
}

void WatchGroupsView::RemoveGroup(int group) {
    // Guards the index before the name is looked up.
    if (group < 0 || group >= groups_.Count()) return;
    const QString name = FromGbk(groups_.Groups()[static_cast<std::size_t>(group)].name);
    if (!AskQuestion(window_, QStringLiteral("Quovix"),
                     QStringLiteral("删除分组“%1”?其中的股票仍在自选股中。").arg(name)))
        return;
    groups_.Remove(group);
    // Puts the tabs back in step with the remaining indexes and chooses a tab that still exists.
    Rebuild();
}

// A row dragged within a group goes where it is let go; the press alone
// still selects, and outside a group the list is left to itself.
bool WatchGroupsView::eventFilter(QObject*, QEvent* event) {
    // Returning false hands the event on to the list, true keeps it from the list.
    if (Current() < 0) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            dragging_ = false;
            pressedAt_ = press->position().toPoint();
            // Another button, or a press below the rows, leaves -1, which keeps a drag from
            // starting.
            pressedRow_ = press->button() == Qt::LeftButton ? list_->indexAt(pressedAt_).row() : -1;
            return false;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (pressedRow_ < 0 || !(move->buttons() & Qt::LeftButton)) return false;
            // Small movements of a click are let through. Once dragging_ is set the distance no
            // longer matters, so coming back near the start does not end the drag.
            if (!dragging_ && (move->position().toPoint() - pressedAt_).manhattanLength() <
                                  QApplication::startDragDistance())
                return false;
            dragging_ = true;
            list_->viewport()->setCursor(Qt::DragMoveCursor);
            return true;  // the selection stays with the dragged row
        }
        case QEvent::MouseButtonRelease: {
            const auto* release = static_cast<QMouseEvent*>(event);
            const bool dropped = dragging_;
            const int from = pressedRow_;
            // The state is cleared before MoveTo changes the list, and also after a plain click.
            dragging_ = false;
            pressedRow_ = -1;
            if (!dropped) return false;
            list_->viewport()->unsetCursor();
            int to = list_->indexAt(release->position().toPoint()).row();
            if (to < 0) to = list_->Model().rowCount() - 1;  // below the last row
            MoveTo(from, to);
            return true;
        }
        default:
            return false;
    }
}
