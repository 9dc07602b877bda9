/*
 * Loads and saves the chart window's options as key lines in one settings file. Reading starts
 * from the defaults and replaces those whose value is usable; writing puts out all the keys in one
 * text, so the two functions must agree on key names and value spellings.
 */
#include "kline/kline_options.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/atomic_file.h"
#include "base/field_list.h"
#include "base/section_file.h"
#include "base/text_utils.h"

namespace {

constexpr char kPath[] = "data/kline.ini";
// A name's position is its KlineIndicator value, for reading and writing alike, so the order must
// follow the enum.
constexpr const char* kIndicatorNames[] = {"macd", "kdj", "rsi"};

}  // namespace

KlineOptions ReadKlineOptions() {
    SectionFile file;
    file.Load(kPath);
    KlineOptions options;
    FieldList size;
    // Anything but two fields leaves both defaults. "100,5000" becomes 420 by 3000.
    if (size.Split(file.GetValue("[KLINE_SIZE]"), ',') == 2) {
        options.width =
            std::clamp(ParseInt(size[0]), KlineOptions::kMinWidth, KlineOptions::kMaxWidth);
        options.height =
            std::clamp(ParseInt(size[1]), KlineOptions::kMinHeight, KlineOptions::kMaxHeight);
    }
    options.adjust = AdjustNamed(file.GetValue("[KLINE_ADJUST]")).value_or(options.adjust);
    const std::string indicator = file.GetValue("[KLINE_INDICATOR]");
    for (std::size_t i = 0; i < std::size(kIndicatorNames); ++i) {
        if (indicator == kIndicatorNames[i]) options.indicator = static_cast<KlineIndicator>(i);
    }
    options.boll = file.GetValue("[KLINE_BOLL]") == "1";
    return options;
}

bool WriteKlineOptions(const KlineOptions& options) {
    const std::string text = "[KLINE_SIZE]\r\n" + std::to_string(options.width) + "," +
                             std::to_string(options.height) + "\r\n[KLINE_ADJUST]\r\n" +
                             AdjustName(options.adjust) + "\r\n[KLINE_INDICATOR]\r\n" +
                             kIndicatorNames[static_cast<std::size_t>(options.indicator)] +
                             "\r\n[KLINE_BOLL]\r\n" + (options.boll ? "1" : "0") + "\r\n";
    std::error_code error;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories("data", error);
    return WriteFileAtomically(kPath, text);
}
