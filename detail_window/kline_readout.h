#pragma once
// The texts of a K-line chart: the read-out of a bar (its time, open, high,
// low, close, change and change in percent, volume and amount), the titles of
// the three panes with their lines' values at that bar, and the numbers of
// the scales. GBK, numbers without the locale.
#include <string>
#include <utility>
#include <vector>

#include "detail_window/kline_series.h"

enum class KlineInk;

using KlinePieces = std::vector<std::pair<std::string, KlineInk>>;

// "12.34": prices with two decimals, below zero too.
std::string KlinePriceText(double price);
// Volumes in lots of 100 shares: "850", "12.34万", "1.20亿".
std::string KlineVolumeText(double shares);

// "2026-12-16 开:10.20 高:10.80 低:10.10 收:10.60 涨跌:0.60 涨幅:6.00% 量:50.00万 额:5.20亿";
// change against the bar before (none for the first bar, and no percent
// against a close at or below zero); red up, green down, black unchanged.
KlinePieces ReadoutPieces(const std::vector<KlineBar>& bars, int index);
// "MA5:10.23 MA10:10.11 ...", with "BOLL MID:... UP:... LOW:..." when shown.
KlinePieces PriceTitle(const KlineSeries& series, int index, bool boll);
// "VOL:50.00万 MA5:... MA10:...".
KlinePieces VolumeTitle(const std::vector<KlineBar>& bars, const KlineSeries& series, int index);
// "MACD(12,26,9) DIF:... DEA:... MACD:...", "KDJ(9,3,3) K:... D:... J:...", "RSI(6,12,24)
// RSI6:...".
KlinePieces IndicatorTitle(const KlineSeries& series, KlineIndicator indicator, int index);
