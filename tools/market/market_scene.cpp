/*
 * Parses scenes such as "sh600000=rise@10:00" and shapes a day's minutes by them. PlayScene works
 * on a DayPath that already holds the stock's own prices, volumes and limits. Volume and flow
 * scenes multiply volumes, while the price scenes hand Blend a target for each minute. Scenes
 * played one after another on the same day build on each other's result. The last three minutes of
 * the day are left untouched by both ways.
 */
#include "tools/market/market_scene.h"

#include <algorithm>
#include <cmath>

#include "quotes/stock_code.h"
#include "tools/market/market_time.h"
#include "tools/market/price_model.h"

namespace {

constexpr int kLastStart = kMinuteCount - 1 - 30;  // 14:30: over before 14:58

struct KindName {
    const char* name;
    SceneKind kind;
};
constexpr KindName kKinds[] = {
    {"volume", SceneKind::kVolume},    {"rise", SceneKind::kRise},
    {"fall", SceneKind::kFall},        {"flow", SceneKind::kFlow},
    {"limit-up", SceneKind::kLimitUp}, {"limit-down", SceneKind::kLimitDown},
};

// A volume surge: ten times the minute's own volume for fifteen minutes; the
// flow spike's buying: six times for ten minutes, all leaning to the buyers.
constexpr int kSurgeMinutes = 15;
// Multiplied into the volume the minute already has, so a minute without trade stays without.
constexpr double kSurgeFactor = 10;
constexpr int kFlowMinutes = 10;
constexpr double kFlowFactor = 6;
constexpr double kFlowLean = 0.3;
// A fast move: 5 % in three minutes, held for fifteen.
constexpr double kFastMove = 0.05;
// The two add up to 18 shaped minutes; the release comes on top of them.
constexpr int kFastRamp = 3, kFastHold = 15;
// A limit run: to the limit in five minutes, sealed for ten, then open 1 %
// off it for ten.
constexpr int kLimitRamp = 5, kSealed = 10, kOpened = 10;
// A share of the limit price: with the limit at 11.00 the opened price is 10.89.
constexpr double kOpenedOff = 0.01;
// Then back to the stock's own walk over twenty minutes.
constexpr int kRelease = 20;

// The minute label of a time written HH:MM, or -1 when the text has another form or no scene may
// start then.
int LabelAt(std::string_view hhmm) {
    if (hhmm.size() != 5 || hhmm[2] != ':') return -1;
    for (const char c : {hhmm[0], hhmm[1], hhmm[3], hhmm[4]})
        if (c < '0' || c > '9') return -1;
    // Minutes since midnight: "10:05" gives 605.
    const int minute =
        ((hhmm[0] - '0') * 10 + hhmm[1] - '0') * 60 + (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
    // Tries the labels in turn instead of calculating, so LabelMinuteOfDay alone knows about the
    // midday break. It begins at 1 because Blend reads the price of the label before the start.
    for (int label = 1; label <= kLastStart; ++label)
        if (label != kMorningMinutes && LabelMinuteOfDay(label) == minute) return label;
    return -1;
}

// The prices of the scene's minutes as targets, with how much of each the
// day takes (1: all of it, 0: the walk alone); the release blends back.
void Blend(DayPath& day, int label, int shaped, double tick,
           const auto& target /* (minute within scene, price before) -> price */) {
    // One base for the whole scene: the last price before it, so targets do not build on prices
    // already shaped.
    const double before = day.prices[static_cast<std::size_t>(label - 1)];
    // A limit run has 25 shaped minutes and 20 of release. Begun at the last allowed label it is
    // cut here after 28 of these 45.
    const int end = std::min(label + shaped + kRelease, kMinuteCount - 3);
    for (int k = label; k < end; ++k) {
        const int at = k - label;
        // With 18 shaped minutes the weight is 1 up to minute 17, 20/21 or 0.95 at minute 18, and
        // 1/21 or 0.05 at minute 37, the last one.
        const double weight = at < shaped ? 1.0 : 1.0 - (at - shaped + 1.0) / (kRelease + 1.0);
        // During the release the target stays that of the last shaped minute.
        const double goal = target(std::min(at, shaped - 1), before);
        auto& price = day.prices[static_cast<std::size_t>(k)];
        // Mixed in logarithms, so the way back goes by ratio: halfway between 10.00 and 12.10 lies
        // 11.00. Both prices must be above zero.
        const double mixed = std::exp(weight * std::log(goal) + (1 - weight) * std::log(price));
        // Rounded to the tick first and clamped after, so that rounding cannot carry a price past
        // a limit.
        price = std::clamp(std::round(mixed / tick) * tick, day.limitDown, day.limitUp);
    }
}

}  // namespace

std::optional<MarketScene> ParseMarketScene(std::string_view text) {
    const std::size_t equals = text.find('=');
    const std::size_t at = text.find('@');
    // An "@" before the "=" would make the length of the kind below wrap around.
    if (equals == std::string_view::npos || at == std::string_view::npos || at < equals)
        return std::nullopt;
    MarketScene scene;
    scene.code = std::string(text.substr(0, equals));
    if (!IsWellFormedStockCode(scene.code)) return std::nullopt;
    const std::string_view kind = text.substr(equals + 1, at - equals - 1);
    const auto named = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [kind](const KindName& k) { return kind == k.name; });
    if (named == std::end(kKinds)) return std::nullopt;
    scene.kind = named->kind;
    scene.label = LabelAt(text.substr(at + 1));
    if (scene.label < 0) return std::nullopt;
    return scene;
}

void PlayScene(const MarketScene& scene, double tick, DayPath& day) {
    const int label = scene.label;
    const auto scaleVolumes = [&day, label](int minutes, double factor) {
        // Stops at the same last minute as Blend.
        for (int k = label; k < label + minutes && k < kMinuteCount - 3; ++k)
            day.volumes[static_cast<std::size_t>(k)] *= factor;
    };
    switch (scene.kind) {
        case SceneKind::kVolume:
            scaleVolumes(kSurgeMinutes, kSurgeFactor);
            break;
        case SceneKind::kFlow:
            scaleVolumes(kFlowMinutes, kFlowFactor);
            day.flowFrom = label;
            day.flowLean = kFlowLean;
            break;
        case SceneKind::kRise:
        case SceneKind::kFall: {
            const double sign = scene.kind == SceneKind::kRise ? 1 : -1;
            Blend(day, label, kFastRamp + kFastHold, tick, [sign](int at, double before) {
                // The ramp's last step reaches the full move: from 10.00 a rise aims at 10.17,
                // 10.33 and 10.50, then holds 10.50.
                return before * (1 + sign * kFastMove * std::min(1.0, (at + 1.0) / kFastRamp));
            });
            break;
        }
        case SceneKind::kLimitUp:
        case SceneKind::kLimitDown: {
            const double limit = scene.kind == SceneKind::kLimitUp ? day.limitUp : day.limitDown;
            // The opened price lies inside the day's range: below the upper limit, above the lower
            // one.
            const double off = scene.kind == SceneKind::kLimitUp ? -kOpenedOff : kOpenedOff;
            Blend(day, label, kLimitRamp + kSealed + kOpened, tick,
                  [limit, off](int at, double before) {
                      // From 10.00 to a limit of 11.00 the five steps are 10.20, 10.40, 10.60,
                      // 10.80 and 11.00.
                      if (at < kLimitRamp)
                          return before + (limit - before) * (at + 1.0) / kLimitRamp;
                      return at < kLimitRamp + kSealed ? limit : limit * (1 + off);
                  });
            break;
        }
    }
}

// The pointers lead into scenes, which must outlive the result and not be changed meanwhile. They
// keep the order given, and that is the order in which scenes build on each other.
std::vector<const MarketScene*> ScenesOf(const std::vector<MarketScene>& scenes,
                                         std::string_view code) {
    std::vector<const MarketScene*> found;
    for (const MarketScene& scene : scenes)
        if (scene.code == code) found.push_back(&scene);
    return found;
}
