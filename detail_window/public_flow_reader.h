#pragma once
// Readers of the public money-flow services' answers (UTF-8 JSON) into the
// eight figures of a detail window, in yuan. Neither throws; on any answer
// but Read, flow is left as it was.
#include <string>

#include "detail_window/money_flow.h"
#include "detail_window/public_services.h"

// East Money's stock query: data.f138/f139 super-large in/out, f141/f142
// large, f144/f145 medium, f147/f148 small (f135-f137 main force and the nets
// follow from these). "data":null, an "rc" other than 0, or a figure that is
// no number ("-" for a stock without trades) is NoData; data.f57 naming
// another stock is Unreadable.
ServiceAnswer ReadEastMoneyFlow(const std::string& answer, const std::string& code,
                                MoneyFlow& flow);

// Sina's money flow: r0_in/r0_out super-large ... r3_in/r3_out small, quoted
// texts in yuan (its order sizes are not East Money's). null is NoData.
ServiceAnswer ReadSinaFlow(const std::string& answer, MoneyFlow& flow);
