#include "quotes/alert_event.h"

#include "base/gbk_text.h"
#include "base/number_format.h"

std::string AlertLimitText(AlertKind kind, double limit) {
    switch (kind) {
        case AlertKind::kLower:
            return Gbk("下限 ") + FormatFixed(limit, 2);
        case AlertKind::kUpper:
            return Gbk("上限 ") + FormatFixed(limit, 2);
        case AlertKind::kRise:
            return Gbk("涨幅 ") + FormatFixed(limit, 2) + "%";
        case AlertKind::kFall:
            return Gbk("跌幅 ") + FormatFixed(limit, 2) + "%";
        case AlertKind::kNone:
            break;
    }
    return {};
}
