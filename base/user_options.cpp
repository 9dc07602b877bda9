/*
 * Reads and writes several independent groups of options that share one file. Each read loads the
 * file afresh and nothing is cached, so a write shows in the next read. Each write goes through
 * UpdateKeyLines with only its own keys, which lets the fees, the alert pause and the user options
 * be saved separately without undoing each other.
 */
#include "base/user_options.h"

#include <algorithm>

#include "base/key_line_file.h"
#include "base/number_format.h"
#include "base/section_file.h"
#include "base/settings_keys.h"
#include "base/text_utils.h"

namespace {

constexpr char kPath[] = "data/quovix.ini";

// Only a missing or empty value takes the fallback; "0" is false and any other text is true.
bool Flag(SectionFile& file, const char* key, bool fallback) {
    const std::string value = file.GetValue(key);
    return value.empty() ? fallback : value != "0";
}

double Amount(SectionFile& file, const char* key, double fallback) {
    const std::string value = file.GetValue(key);
    // The fallback is for an empty value alone: "-3" and text without a number both give 0.
    return value.empty() ? fallback : std::max(ParseDouble(value), 0.0);
}

// Enough digits for rates such as 0.00854 %, without trailing zeros.
std::string AmountText(double value) {
    // The six decimals guarantee a point, which stops the loop below, so zeros in front of it
    // survive: 0.00854 goes from "0.008540" to "0.00854", and 100 from "100.000000" over "100." to
    // "100".
    std::string text = FormatFixed(value, 6);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

UserOptions ReadUserOptions() {
    SectionFile file;
    file.Load(kPath);
    UserOptions options;
    // The fallbacks come from the freshly made struct, so the defaults stand in one place, the
    // header.
    options.notify = Flag(file, kNotifyKey, options.notify);
    options.alertSound = Flag(file, kAlertSoundKey, options.alertSound);
    options.recordMarket = Flag(file, kRecordMarketKey, options.recordMarket);
    const std::string seconds = file.GetValue(kPollSecondsKey);
    if (!seconds.empty()) {
        // "100" becomes 60, and text without a number parses as 0 and becomes 3; only a missing
        // value keeps 15.
        options.pollSeconds = std::clamp(ParseInt(seconds), UserOptions::kMinPollSeconds,
                                         UserOptions::kMaxPollSeconds);
    }
    const std::string bossKey = file.GetValue(kBossKeyKey);
    // Taken as it stands, without a check that it names a usable key.
    if (!bossKey.empty()) options.bossKey = bossKey;
    options.discreet = Flag(file, kDiscreetKey, options.discreet);
    return options;
}

bool WriteUserOptions(const UserOptions& options) {
    return UpdateKeyLines(kPath, {{kNotifyKey, options.notify ? "1" : "0"},
                                  {kAlertSoundKey, options.alertSound ? "1" : "0"},
                                  {kPollSecondsKey, std::to_string(options.pollSeconds)},
                                  {kBossKeyKey, options.bossKey},
                                  {kDiscreetKey, options.discreet ? "1" : "0"},
                                  {kRecordMarketKey, options.recordMarket ? "1" : "0"}});
}

bool ReadAlertsPaused() {
    // Only an exact "1" pauses, so a missing key leaves the alerts on.
    return ReadUserOption(kAlertsPausedKey) == "1";
}

bool WriteAlertsPaused(bool paused) {
    return WriteUserOption(kAlertsPausedKey, paused ? "1" : "0");
}

TradeFeeOptions ReadTradeFeeOptions() {
    SectionFile file;
    file.Load(kPath);
    TradeFeeOptions options;
    options.commissionPercent = Amount(file, kCommissionPercentKey, options.commissionPercent);
    options.commissionMinimum = Amount(file, kCommissionMinimumKey, options.commissionMinimum);
    options.stampDutyPercent = Amount(file, kStampDutyPercentKey, options.stampDutyPercent);
    options.transferPercent = Amount(file, kTransferFeePercentKey, options.transferPercent);
    return options;
}

bool WriteTradeFeeOptions(const TradeFeeOptions& options) {
    return UpdateKeyLines(kPath, {{kCommissionPercentKey, AmountText(options.commissionPercent)},
                                  {kCommissionMinimumKey, AmountText(options.commissionMinimum)},
                                  {kStampDutyPercentKey, AmountText(options.stampDutyPercent)},
                                  {kTransferFeePercentKey, AmountText(options.transferPercent)}});
}

std::string ReadUserOption(const std::string& key) {
    SectionFile file;
    file.Load(kPath);
    return file.GetValue(key);
}

bool WriteUserOption(const std::string& key, const std::string& value) {
    return UpdateKeyLines(kPath, {{key, value}});
}

bool ReadQuoteTakeOver() {
    // The opposite test to ReadAlertsPaused: a missing key reads as "" and therefore counts as on.
    return ReadUserOption(kQuoteTakeOverKey) != "0";
}

bool WriteQuoteTakeOver(bool on) {
    return WriteUserOption(kQuoteTakeOverKey, on ? "1" : "0");
}
