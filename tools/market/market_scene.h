#pragma once
// What qvmarket can make happen to one stock from a minute of every trading
// day, so that every kind of alert can be shown on demand: a surge of volume,
// a fast rise or fall, a spike of main-force buying, and a run to the daily
// limit that seals there and then opens. The day's prices rejoin the stock's
// own walk afterwards, so its close stays the daily bars' close.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DayPath;

enum class SceneKind { kVolume, kRise, kFall, kFlow, kLimitUp, kLimitDown };

struct MarketScene {
    std::string code;  // sh600000
    SceneKind kind = SceneKind::kVolume;
    int label = 0;  // the minute label it starts at
};

// "sh600000=limit-up@10:00": a code, a kind (volume, rise, fall, flow,
// limit-up, limit-down) and a minute of trading from 09:31 to 14:30, so that
// the scene is over before the closing auction; nothing for any other text.
std::optional<MarketScene> ParseMarketScene(std::string_view text);

// Shapes day from the scene's minute on, prices kept on the tick grid and
// inside the day's limits.
void PlayScene(const MarketScene& scene, double tick, DayPath& day);

// The scenes of code among scenes.
std::vector<const MarketScene*> ScenesOf(const std::vector<MarketScene>& scenes,
                                         std::string_view code);
