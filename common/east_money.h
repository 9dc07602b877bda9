#pragma once
// What East Money's services share: the "secid" that names a stock and the
// envelope of every answer.
#include <nlohmann/json.hpp>
#include <string>

#include "common/service_gate.h"

// "1." and the six digits for Shanghai (indexes included), "0." for Shenzhen
// and Beijing, taken from the prefix (Shanghai's indexes begin with 0 too);
// "" for a code that is none of these.
std::string EastMoneySecid(const std::string& code);

// The envelope {"rc":0,...,"data":{...}}: Read with data set to the data
// object; NoData for an "rc" other than 0 or "data":null; Unreadable for
// anything else, or when data's codeMember names another stock than code.
ServiceAnswer OpenEastMoneyAnswer(const nlohmann::json& json, const std::string& code,
                                  const char* codeMember, const nlohmann::json*& data);
