#pragma once
// The drawn K-line chart: it keeps the bars, their lines and the view, and
// paints what ComputeKline makes of them. The mouse wheel and the up and down
// keys zoom, a drag and the left and right keys scroll, Home and End jump to
// the first and the latest bars; the pointer moves the cross-hair.
#include <QWidget>
#include <optional>
#include <vector>

#include "detail_window/kline_figure.h"

class KlineView : public QWidget {
    Q_OBJECT
public:
    explicit KlineView(QWidget* parent = nullptr);

    void SetBars(std::vector<KlineBar> bars, KlinePeriod period);
    void SetIndicator(KlineIndicator indicator);
    void SetBoll(bool on);
    // Shown in the middle while there are no bars ("" for none).
    void SetNotice(const QString& notice);

    const std::vector<KlineBar>& Bars() const { return bars_; }
    const KlineViewport& Viewport() const { return viewport_; }
    // The chart as it would be painted now.
    KlineFigure Figure() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PixelRect Area() const;

    std::vector<KlineBar> bars_;
    KlineSeries series_;
    KlinePeriod period_ = KlinePeriod::Day;
    KlineIndicator indicator_ = KlineIndicator::Macd;
    bool boll_ = false;
    KlineViewport viewport_;
    std::optional<PixelPoint> pointer_;
    std::optional<int> dragX_;
    QString notice_;
};
