/*
 * Gives the address of a service from the settings file or a built-in table. The file is read at
 * every call, so an edit counts from the next one.
 */
#include "base/service_settings.h"

#include <string_view>

#include "base/section_file.h"

std::string DefaultServiceSetting(const std::string& key) {
    const std::string_view k = key;
    if (k == kQuoteServiceKey) return "http://hq.sinajs.cn";
    if (k == kQuoteRefererKey) return "https://finance.sina.com.cn/";
    if (k == kQuoteFallbackKey) return "http://qt.gtimg.cn";
    if (k == kChartServiceKey) return "http://image.sinajs.cn";
    if (k == kFundFlowServiceKey) return "http://datainterface.eastmoney.com";
    if (k == kMinuteServiceKey) return "https://web.ifzq.gtimg.cn";
    if (k == kMinuteFallbackKey) return "https://push2his.eastmoney.com";
    if (k == kMoneyFlowSourceKey) return "https://push2.eastmoney.com";
    if (k == kMoneyFlowFallbackKey) return "http://vip.stock.finance.sina.com.cn";
    if (k == kKlineServiceKey) return "https://push2his.eastmoney.com";
    if (k == kKlineFallbackKey) return "https://web.ifzq.gtimg.cn";
    if (k == kKlineLastFallbackKey) return "https://quotes.sina.cn";
    return {};
}

std::string ServiceSetting(const std::string& key) {
    SectionFile config;
    config.Load("data/config.ini");
    // HasKey decides, not the value: a key on the last line has an empty value, and that still
    // replaces the default.
    std::string value = config.HasKey(key) ? config.GetValue(key) : DefaultServiceSetting(key);
    if (key != kQuoteRefererKey) {
        while (!value.empty() && value.back() == '/') value.pop_back();
    }
    return value;
}
