/*
 * Builds the URL that asks one of three price-history services for bars, and answers what each
 * service can deliver. KlineAddress is the way in: it rejects codes it cannot ask for, bounds the
 * count and hands over to the service's own builder, which translates period and adjustment into
 * that service's parameters. Nothing is sent here and no state is kept. Each switch leaves one
 * case to the return after it, so an unlisted value is treated as Sina, or as daily bars in
 * EastMoneyPeriod.
 */
#include "kline/kline_sources.h"

#include <algorithm>

#include "base/service_settings.h"
#include "base/text_utils.h"
#include "common/east_money.h"

namespace {

// East Money answers "data":null without the field lists and this key.
constexpr const char* kEastMoneyFields =
    "&fields1=f1,f2,f3,f4,f5,f6&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61"
    "&ut=7eea3edcaed734bea9cbfc24409ed989";

const char* EastMoneyPeriod(KlinePeriod period) {
    switch (period) {
        case KlinePeriod::Week:
            return "102";
        case KlinePeriod::Month:
            return "103";
        case KlinePeriod::Minutes60:
        case KlinePeriod::Minutes120:
            return "60";
        case KlinePeriod::Day:
            break;
    }
    return "101";
}

const char* EastMoneyAdjust(PriceAdjust adjust) {
    return adjust == PriceAdjust::Forward ? "1" : adjust == PriceAdjust::Backward ? "2" : "0";
}

// The argument is a copy, so the caller's date keeps its dashes: "2024-01-05" gives "20240105".
std::string Compact(std::string date) {
    std::erase(date, '-');
    return date;
}

std::string EastMoneyAddress(const std::string& root, const std::string& code, KlinePeriod period,
                             PriceAdjust adjust, int count, const std::string& since) {
    const std::string secid = EastMoneySecid(code);
    if (secid.empty()) return {};
    // Without a start date beg is 0, and the end lies far ahead, so lmt alone limits how many bars
    // come back.
    return root + "/api/qt/stock/kline/get?secid=" + secid + "&klt=" + EastMoneyPeriod(period) +
           "&fqt=" + EastMoneyAdjust(adjust) +
           "&beg=" + (since.empty() ? std::string("0") : Compact(since)) +
           "&end=20500101&lmt=" + std::to_string(count) + kEastMoneyFields;
}

std::string TencentAddress(const std::string& root, const std::string& code, KlinePeriod period,
                           PriceAdjust adjust, int count, const std::string& since) {
    const char* adjustName = adjust == PriceAdjust::Forward    ? "qfq"
                             : adjust == PriceAdjust::Backward ? "hfq"
                                                               : "";
    // param is one comma-separated list read by position, so empty parts must keep their commas.
    // Since "2024-01-05", 640 bars and forward adjustment end it with ",2024-01-05,,640,qfq"; the
    // gap is the open end date.
    return root + "/appstock/app/fqkline/get?param=" + UrlEncode(code) + ',' + PeriodName(period) +
           ',' + since + ",," + std::to_string(count) + ',' + adjustName;
}

// The scale is in minutes: 240 is a trading day of four hours and 1200 is five of them, a week. A
// period without a case of its own falls to 240, so 120-minute bars must already have been turned
// into 60-minute ones.
std::string SinaAddress(const std::string& root, const std::string& code, KlinePeriod period,
                        int count) {
    // Months are built from days.
    const char* scale = period == KlinePeriod::Week        ? "1200"
                        : period == KlinePeriod::Minutes60 ? "60"
                                                           : "240";
    return root +
           "/cn/api/json_v2.php/CN_MarketDataService.getKLineData?symbol=" + UrlEncode(code) +
           "&scale=" + scale + "&ma=no&datalen=" + std::to_string(count);
}

}  // namespace

// The reference points into this object, so it must not be kept longer than the KlineRoots it came
// from.
const std::string& KlineRoots::Of(KlineSource source) const {
    switch (source) {
        case KlineSource::EastMoney:
            return eastMoney;
        case KlineSource::Tencent:
            return tencent;
        case KlineSource::Sina:
            break;
    }
    return sina;
}

KlineRoots KlineRootsFromSettings() {
    // The values fill the fields by position (eastMoney, tencent, sina); another order would
    // compile and send requests to the wrong service.
    return {ServiceSetting(kKlineServiceKey), ServiceSetting(kKlineFallbackKey),
            ServiceSetting(kKlineLastFallbackKey)};
}

const char* KlineSourceKey(KlineSource source) {
    switch (source) {
        case KlineSource::EastMoney:
            return kKlineServiceKey;
        case KlineSource::Tencent:
            return kKlineFallbackKey;
        case KlineSource::Sina:
            break;
    }
    return kKlineLastFallbackKey;
}

KlinePeriod FetchedPeriod(KlinePeriod period) {
    return period == KlinePeriod::Minutes120 ? KlinePeriod::Minutes60 : period;
}

// The index flag matters for Sina alone: an adjusted request is accepted there only when the code
// is an index.
bool SourceGives(KlineSource source, KlinePeriod period, PriceAdjust adjust, bool index) {
    switch (source) {
        case KlineSource::EastMoney:
            return true;
        case KlineSource::Tencent:
            return !IsIntraday(period);
        case KlineSource::Sina:
            break;
    }
    return adjust == PriceAdjust::None || index;
}

std::string KlineAddress(KlineSource source, const std::string& root, const std::string& code,
                         KlinePeriod period, PriceAdjust adjust, int count,
                         const std::string& since) {
    // Only sh and sz codes are asked for: this program knows no other market.
    if (EastMoneySecid(code).empty() || code.starts_with("bj")) return {};
    // Zero or a negative count becomes 1, and 5000 bars from Tencent become 640, so a caller may
    // get fewer bars than it wanted.
    count = std::clamp(count, 1, MostBarsPerRequest(source));
    switch (source) {
        case KlineSource::EastMoney:
            return EastMoneyAddress(root, code, FetchedPeriod(period), adjust, count, since);
        case KlineSource::Tencent:
            return TencentAddress(root, code, period, adjust, count, since);
        case KlineSource::Sina:
            break;
    }
    // Adjustment and start date are dropped here. For months the count is one of days: 12 asks for
    // twelve daily bars, not a year.
    return SinaAddress(root, code, FetchedPeriod(period), count);
}

int MostBarsPerRequest(KlineSource source) {
    switch (source) {
        case KlineSource::EastMoney:
            return 10000;
        case KlineSource::Tencent:
            return 640;
        case KlineSource::Sina:
            break;
    }
    return 1023;
}
