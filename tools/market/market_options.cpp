/*
 * Reads the command line from left to right into MarketOptions and returns the text of the first
 * error, or an empty one. Switches are dealt with first, since they take no value; for the other
 * options the value is fetched in one place and then checked by name. What was stored before an
 * error stays in the options, so a caller has to look at the result before using them. WritesFiles
 * and ClockOf then tell what the finished options mean for the program.
 */
#include "tools/market/market_options.h"

#include <charconv>

namespace {

// The whole text has to be the number: "80x", an empty text, a leading space or plus sign and a
// number too large for the type are refused.
template <typename Number>
bool ReadNumber(const std::string& text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

const char* MarketUsage() {
    return "usage: qvmarket [--port N] [--seed N] [--time \"YYYY-MM-DD HH:MM:SS\"] [--speed X]\n"
           "                [--require-referer] [--utf8-money-flow] [--publish [TARGET=]PATH]...\n"
           "                [--log FILE] [--fault KIND [--fault-path PREFIX]] [--latency MS]\n"
           "                [--scene CODE=KIND@HH:MM]... [--replay FILE]\n"
           "       qvmarket [--seed N] [--write-directory FILE] [--write-monitoring DIR YYYYMMDD]\n"
           "                [--compressed] [--directory GPID_DAT] [--write-snapshot DIR YYYYMMDD]\n"
           "fault kinds: none silent drip cut 404 500 empty garbage endless\n"
           "scene kinds: volume rise fall flow limit-up limit-down (09:31 to 14:30)\n";
}

std::string ParseMarketOptions(const std::vector<std::string>& arguments, MarketOptions& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Split at the first "=" only, so "--scene=sh600000=rise@10:00" gives the name "--scene"
        // and the value "sh600000=rise@10:00".
        if (const std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--require-referer") {
            options.requireReferer = true;
            continue;
        }
        if (name == "--utf8-money-flow") {
            options.utf8MoneyFlow = true;
            continue;
        }
        if (name == "--compressed") {
            options.compressMonitoring = true;
            continue;
        }
        // Parsing goes on after help, so an error further along is still returned.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            // The next argument is used up here, whatever it looks like, and the loop does not see
            // it as an option.
            value = arguments[++i];
        } else {
            return "missing value of " + name;
        }
        if (name == "--port") {
            // 0 passes, as it asks for a free port.
            if (!ReadNumber(value, options.port) || options.port < 0 || options.port > 65535)
                return "bad port: " + value;
        } else if (name == "--seed") {
            if (!ReadNumber(value, options.seed)) return "bad seed: " + value;
        } else if (name == "--time") {
            options.time = ParseMarketTime(value);
            if (!options.time) return "bad time (YYYY-MM-DD HH:MM:SS): " + value;
        } else if (name == "--speed") {
            // Written as a negated comparison so that "nan", which from_chars accepts, is refused
            // too: it is not greater than 0.
            if (!ReadNumber(value, options.speed) || !(options.speed > 0))
                return "bad speed: " + value;
        } else if (name == "--publish") {
            const auto file = ParsePublishedFile(value);
            if (!file) return "bad published file: " + value;
            // Repeated options add up in the order given; a file's place in this list becomes the
            // number in its download link.
            options.published.push_back(*file);
        } else if (name == "--directory") {
            options.monitoringDirectory = value;
        } else if (name == "--replay") {
            options.replay = value;
        } else if (name == "--log") {
            options.logPath = value;
        } else if (name == "--fault") {
            options.fault = FaultKindNamed(value);
            if (!options.fault) return "unknown fault: " + value;
        } else if (name == "--fault-path") {
            if (!value.starts_with("/")) return "bad fault path (/list=, /q=, ...): " + value;
            options.faultPath = value;
        } else if (name == "--latency") {
            // Read as a plain int first, because from_chars cannot fill a duration.
            int milliseconds = 0;
            if (!ReadNumber(value, milliseconds) || milliseconds < 0)
                return "bad latency: " + value;
            options.latency = std::chrono::milliseconds(milliseconds);
        } else if (name == "--scene") {
            const auto scene = ParseMarketScene(value);
            if (!scene) return "bad scene (CODE=KIND@HH:MM): " + value;
            options.scenes.push_back(*scene);
        } else if (name == "--write-directory") {
            options.writeDirectory = value;
        } else if (name == "--write-monitoring" || name == "--write-snapshot") {
            // The value fetched above is the folder, from either way of writing the option; the
            // date is always the argument after it.
            if (i + 1 >= arguments.size()) return name + " takes a folder and a date";
            MarketOptions::DayFiles files{value, arguments[++i]};
            // Parsed just to check it; the options keep the date as text.
            if (!ParseCompactDate(files.date)) return "bad date (YYYYMMDD): " + files.date;
            (name == "--write-monitoring" ? options.writeMonitoring : options.writeSnapshot) =
                files;
        } else {
            return "unknown option: " + name;
        }
    }
    // Checked after the loop, so the two options may come in either order.
    if (!options.faultPath.empty() && !options.fault) return "--fault-path without --fault";
    return {};
}

bool WritesFiles(const MarketOptions& options) {
    return !options.writeDirectory.empty() || options.writeMonitoring || options.writeSnapshot;
}

// A speed above 0 decides first and runs the clock from the given time, or from now without one. A
// time alone gives a clock that stands still there. With neither, the default clock is used.
MarketClock ClockOf(const MarketOptions& options) {
    if (options.speed > 0)
        return MarketClock::Running(options.time.value_or(LocalNow()), options.speed);
    if (options.time) return MarketClock::Fixed(*options.time);
    return MarketClock();
}
