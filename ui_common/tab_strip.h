#pragma once
// A row of up to ten tab items drawn in one control. The owner adds the items
// with their rectangles, decides what a click does (Clicked, then
// ItemAtPointer) and which item is selected.
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <vector>

class TabStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCapacity = 10;

    struct TabItem {
        QRect rect;
        QString caption;
        bool hover = false;
        bool selected = false;
    };

    explicit TabStrip(QWidget* parent = nullptr);

    // The rectangle's right and bottom edges lie just outside the item.
    // Returns the new item's index, or -1 when ten items exist already.
    int AddItem(int left, int top, int right, int bottom, const QString& caption);
    // Also an index that matches no item, which leaves every item unselected.
    void SelectItem(int index);
    int GetSelected() const { return selected_; }
    // First item under the mouse pointer, or -1.
    int ItemAtPointer() const;
    // How many items hold the pointer (0 beside the items).
    int PointerOverItems() const;

    int Count() const { return static_cast<int>(items_.size()); }
    const TabItem& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

Q_SIGNALS:
    // A left click anywhere on the strip.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPoint Pointer() const;
    // Sets each item's hover flag from the pointer; repaints when one changed.
    void UpdateHover(QPoint pointer);
    void HoverTick();

    std::vector<TabItem> items_;
    int selected_ = -1;
    QTimer hoverTimer_;
};
