#pragma once
// The chart picture window below a detail window: the daily, weekly or
// monthly candlestick picture of the stock from the chart service, alone in a
// plain area under a strip of buttons. The detail window makes it, places it
// and deletes it; "×" and a close request only hide it. The strip drags it,
// its left, right and bottom edges size it, and the picture fills what room
// it is given.
//
// The picture is fetched as bytes on a thread of its own and shown once it
// has arrived; a fetch that fails, or bytes that are no picture, leave the
// area empty. A newer request, or the window's end, drops an older answer.
#include <QTimer>
#include <QWidget>
#include <array>
#include <string>

#include "detail_window/chart_picture_download.h"
#include "detail_window/detail_addresses.h"
#include "detail_window/window_drag.h"

class OwnerDrawButton;
class PictureView;

class ChartImageWindow : public QWidget {
    Q_OBJECT
public:
    // A tool window of detailWindow (it stays with it and above it).
    explicit ChartImageWindow(QWidget* detailWindow);
    ~ChartImageWindow() override;

    // Moves and sizes the window to rect (screen pixels), shows it for key,
    // and shows the daily picture 100 ms later.
    void ShowFor(const std::string& key, const QRect& rect);
    // Fetches the picture of kind for the key's code.
    void ShowChart(ChartKind kind);

    ChartKind Kind() const { return kind_; }
    // The picture area, showing the picture or nothing.
    PictureView* Picture() const { return picture_; }
    OwnerDrawButton* KindButton(ChartKind kind) const {
        return kindButtons_.at(static_cast<std::size_t>(kind));
    }
    OwnerDrawButton* CloseButton() const { return closeButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void LayOut();
    void PictureArrived(int request, const std::string& bytes);

    std::string key_;
    ChartKind kind_ = ChartKind::Daily;
    int request_ = 0;
    std::array<OwnerDrawButton*, 3> kindButtons_{};
    OwnerDrawButton* closeButton_ = nullptr;
    PictureView* picture_ = nullptr;
    QTimer showTimer_;  // 1: the daily picture 100 ms after ShowFor
    WindowDrag drag_{this};
    ChartPictureDownload download_;
};
