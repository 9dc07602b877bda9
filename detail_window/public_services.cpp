/*
 * Reads the four service roots from the settings and builds the request address for a code from
 * one of them; nothing is sent here. Each function joins root, path and query by plain
 * concatenation, so a root is expected without a closing slash, since each path begins with one.
 */
#include "detail_window/public_services.h"

#include "base/service_settings.h"
#include "base/text_utils.h"

PublicRoots PublicRootsFromSettings() {
    // Filled by position, so the order must match the members of PublicRoots: all are strings, and
    // a swap would still compile.
    return {ServiceSetting(kMinuteServiceKey), ServiceSetting(kMinuteFallbackKey),
            ServiceSetting(kMoneyFlowSourceKey), ServiceSetting(kMoneyFlowFallbackKey)};
}

std::string TencentMinutesAddress(const std::string& root, const std::string& code) {
    return root + "/appstock/app/minute/query?code=" + UrlEncode(code);
}

std::string EastMoneyTrendsAddress(const std::string& root, const std::string& code) {
    const std::string secid = EastMoneySecid(code);
    if (secid.empty()) return {};
    return root +
           "/api/qt/stock/trends2/get?fields1=f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f11,f12,f13"
           "&fields2=f51,f52,f53,f54,f55,f56,f57,f58&ndays=1&iscr=0&iscca=0&secid=" +
           secid;
}

std::string EastMoneyFlowAddress(const std::string& root, const std::string& code) {
    const std::string secid = EastMoneySecid(code);
    if (secid.empty()) return {};
    return root +
           "/api/qt/stock/get?invt=2&fltt=2&fields=f57,f58,f135,f136,f137,f138,f139,f140,f141,"
           "f142,f143,f144,f145,f146,f147,f148,f149&secid=" +
           secid;
}

std::string SinaFlowAddress(const std::string& root, const std::string& code) {
    return root +
           "/quotes_service/api/json_v2.php/MoneyFlow.ssi_ssfx_flzjtj?daima=" + UrlEncode(code) +
           "&gettime=1";
}
