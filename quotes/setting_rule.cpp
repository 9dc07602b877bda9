#include "quotes/setting_rule.h"

#include <algorithm>
#include <cmath>

namespace {

// A figure shown as exactly the threshold reaches it, whatever the binary
// fractions make of it.
constexpr double kTolerance = 1e-9;
// Once held, a volume ratio lets go 5 % below its threshold; a speed or a
// distance to the limit price a tenth of the threshold (at least 0.1
// percentage points, a tick of a ten-yuan stock) beyond it; a main-force net
// 5 % of the amount (at least 100,000 yuan) beyond it.
constexpr double kRatioMargin = 0.05;
double PercentMargin(double threshold) {
    return std::max(0.1, threshold * 0.1);
}
double AmountMargin(double threshold) {
    return std::max(100000.0, std::fabs(threshold) * 0.05);
}
constexpr double kHalfCent = 0.005;

class SettingRule : public AlertRule {
public:
    explicit SettingRule(const AlertSetting& setting)
        : kind_(setting.kind),
          threshold_(setting.threshold),
          minutes_(setting.minutes),
          readsFeed_(KindInfo(setting.kind) != nullptr && KindInfo(setting.kind)->readsFeed) {}

    AlertReach Reached(const AlertContext& at, AlertKind held) const override {
        const bool holding = held != AlertKind::kNone;
        const std::optional<double> value = Measure(at.facts, holding);
        if (!value) return {};
        return {kind_, threshold_, *value, minutes_};
    }

    bool ReadsFeed() const override { return readsFeed_; }

private:
    // What the rule measured when its condition holds.
    std::optional<double> Measure(const CodeFacts& facts, bool holding) const {
        const double price = facts.Quote().price;
        const LimitPrices& limits = facts.Limits();
        switch (kind_) {
            case AlertKind::kVolumeRatio: {
                const double ratio = facts.VolumeRatio();
                const double bar = holding ? threshold_ * (1 - kRatioMargin) : threshold_;
                return ratio > 0 && ratio >= bar - kTolerance ? std::optional(ratio) : std::nullopt;
            }
            case AlertKind::kSpeedUp:
            case AlertKind::kSpeedDown: {
                const std::optional<double> speed = facts.SpeedPercent(minutes_);
                if (!speed) return std::nullopt;
                const double bar = holding ? threshold_ - PercentMargin(threshold_) : threshold_;
                const double toward = kind_ == AlertKind::kSpeedUp ? *speed : -*speed;
                return toward >= bar - kTolerance ? speed : std::nullopt;
            }
            case AlertKind::kNetAbove:
            case AlertKind::kNetBelow: {
                const std::optional<double>& net = facts.MainForceNet();
                if (!net) return std::nullopt;
                const double margin = holding ? AmountMargin(threshold_) : 0;
                const bool on = kind_ == AlertKind::kNetAbove ? *net >= threshold_ - margin
                                                              : *net <= threshold_ + margin;
                return on ? net : std::nullopt;
            }
            case AlertKind::kNearLimitUp:
            case AlertKind::kNearLimitDown: {
                const double limit = kind_ == AlertKind::kNearLimitUp ? limits.up : limits.down;
                if (!(limit > 0) || !(price > 0)) return std::nullopt;
                const double distance = std::fabs(limit - price) / limit * 100;
                const double bar = holding ? threshold_ + PercentMargin(threshold_) : threshold_;
                return distance <= bar + kTolerance ? std::optional(distance) : std::nullopt;
            }
            // A seal holds while the price stays at the limit, whoever turns
            // up on the other side; a board is open from the first price
            // away from the limit until it is sealed again.
            case AlertKind::kSealedUp:
                return (holding ? facts.AtLimitUp() : facts.SealedUp()) ? std::optional(limits.up)
                                                                        : std::nullopt;
            case AlertKind::kSealedDown:
                return (holding ? facts.AtLimitDown() : facts.SealedDown())
                           ? std::optional(limits.down)
                           : std::nullopt;
            case AlertKind::kOpenedUp: {
                const bool open = holding ? !facts.SealedUp() : price < limits.up - kHalfCent;
                return facts.WasSealedUp() && price > 0 && open ? std::optional(limits.up)
                                                                : std::nullopt;
            }
            case AlertKind::kOpenedDown: {
                const bool open = holding ? !facts.SealedDown() : price > limits.down + kHalfCent;
                return facts.WasSealedDown() && price > 0 && open ? std::optional(limits.down)
                                                                  : std::nullopt;
            }
            default:
                return std::nullopt;
        }
    }

    AlertKind kind_;
    double threshold_;
    int minutes_;
    bool readsFeed_;
};

}  // namespace

std::unique_ptr<AlertRule> MakeSettingRule(const AlertSetting& setting) {
    return std::make_unique<SettingRule>(setting);
}

std::vector<CodeRule> CodeRulesOf(const std::vector<AlertSetting>& settings) {
    std::vector<CodeRule> rules;
    for (const AlertSetting& setting : settings) {
        if (!setting.enabled) continue;
        rules.push_back({setting.id, setting.code, setting.window, MakeSettingRule(setting)});
    }
    return rules;
}
