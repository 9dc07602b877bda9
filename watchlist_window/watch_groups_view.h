#pragma once
// The groups of the watchlist on screen: tabs above its list ("全部" first,
// then each group; the tabs show once a group exists), the list's menu
// entries that put a stock in or out of a group, the tabs' menu that makes,
// renames and removes groups, and the moves within a group (上移/下移 and a
// row dragged to another place). The rules and the file are WatchGroups';
// gplist.ini is never written here.
#include <QObject>
#include <QPoint>
#include <string>

#include "quotes/watch_groups.h"

class QMenu;
class QTabBar;
class QWidget;
class QuoteListCtrl;
class Watchlist;

class WatchGroupsView : public QObject {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 22;

    WatchGroupsView(QuoteListCtrl* list, Watchlist& watchlist, QWidget* window,
                    std::string path = "gplist_group.ini");

    void Load();
    const WatchGroups& Groups() const { return groups_; }

    // The tabs at top above the list, which the owner placed from top down:
    // with groups the list then starts below the tabs.
    void LayOut(int left, int top, int width, bool shown);

    // The group shown, or -1 for "全部".
    int Current() const;
    void ShowGroup(int group);

    // The watchlist's rows changed (added, deleted, reloaded): the group
    // shown follows.
    void RowsChanged();
    // A stock was added: into the group shown, if any.
    void StockAdded(const std::string& code);
    // A row left the watchlist: its code leaves the groups once no row has
    // it (an index row comes back at the next start and keeps its groups).
    void StockDeleted(const std::string& code);
    void CodeChanged(const std::string& from, const std::string& to);
    // In a group, "删除自选" takes the stock out of it alone, and 上移/下移
    // move within it: true when so handled.
    bool RemoveSelected();
    bool MoveSelected(bool up);
    // The entries of the list's menu for the stock of code ("" on no row).
    void AddMenuEntries(QMenu* menu, const std::string& code);

    // With a message for a name that cannot be; the name in UTF-8.
    bool CreateGroup(const QString& name);
    bool RenameGroup(int group, const QString& name);
    // Asks first; the stocks stay in the watchlist.
    void RemoveGroup(int group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    void ShowRows();
    void MoveTo(int from, int to);
    void ShowBarMenu(const QPoint& at);
    QString AskName(const QString& title, const QString& current);
    bool NameUsable(int renaming, const QString& name);

    QuoteListCtrl* list_;
    Watchlist& watchlist_;
    QWidget* window_;
    WatchGroups groups_;
    QTabBar* bar_;
    bool shown_ = true;
    int left_ = 0, top_ = 0, width_ = 0;
    // A row pressed in a group, and whether the press became a drag.
    int pressedRow_ = -1;
    QPoint pressedAt_;
    bool dragging_ = false;
};
