#pragma once
// The public services that give a detail window the day's minutes and the
// money flow when the settings page names no service of its own: Tencent's
// minute query (East Money's trends2 as its fallback) and East Money's stock
// query (Sina's money flow as its fallback). Their roots are service settings;
// here are the roots, the addresses and what an answer can say.
#include <string>

#include "common/east_money.h"
#include "common/service_gate.h"

struct PublicRoots {
    std::string minutes;            // Tencent's minute query
    std::string minutesFallback;    // East Money's trends2
    std::string moneyFlow;          // East Money's stock query
    std::string moneyFlowFallback;  // Sina's money flow
};
// The four roots from data/config.ini or their defaults; an empty one is not asked.
PublicRoots PublicRootsFromSettings();

// Where the figures of a detail window came from.
enum class DataSource { SettingsPage, Tencent, EastMoney, Sina };

// The addresses of the four services for a code; "" when the code cannot be
// asked for (East Money without a secid).
std::string TencentMinutesAddress(const std::string& root, const std::string& code);
std::string EastMoneyTrendsAddress(const std::string& root, const std::string& code);
std::string EastMoneyFlowAddress(const std::string& root, const std::string& code);
std::string SinaFlowAddress(const std::string& root, const std::string& code);
