/*
 * Loads and saves the ticker's options as one small file of keys. Reading turns each value into
 * its field through Codes, Place and Flag, which treat an empty value as unset; writing builds the
 * whole text anew and replaces the file, so a key that TickerOptions doesn't hold is lost.
 * ToggleTickerCode changes only the options in memory, and the caller has to write them
 * afterwards.
 */
#include "base/ticker_options.h"

#include <algorithm>
#include <cstdio>

#include "base/atomic_file.h"
#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/section_file.h"
#include "base/settings_keys.h"

namespace {

constexpr char kPath[] = "data/ticker.ini";

bool Flag(SectionFile& file, const char* key) {
    const std::string value = file.GetValue(key);
    return !value.empty() && value != "0";
}

// Keeps the order of first appearance: " SH600000,sh600000,,sz000001" gives sh600000 and sz000001.
std::vector<std::string> Codes(const std::string& value) {
    std::vector<std::string> codes;
    FieldList fields;
    fields.Split(value, ',');
    for (int i = 0; i < fields.Count(); ++i) {
        const std::string code = GbkAsciiLower(TrimAscii(fields[i]));
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

std::optional<WindowRect> Place(const std::string& value) {
    WindowRect rect;
    char rest = 0;
    // The trailing %c catches anything behind the fourth number: "1,2,30,40" converts 4 items and
    // passes, "1,2,30,40x" converts 5 and is refused.
    if (std::sscanf(value.c_str(), "%d,%d,%d,%d%c", &rect.left, &rect.top, &rect.right,
                    &rect.bottom, &rest) != 4 ||
        rect.Width() <= 0 || rect.Height() <= 0)
        return std::nullopt;
    return rect;
}

}  // namespace

TickerOptions ReadTickerOptions() {
    SectionFile file;
    file.Load(kPath);
    TickerOptions options;
    options.codes = Codes(file.GetValue(kTickerCodesKey));
    options.place = Place(file.GetValue(kTickerRectKey));
    options.cycle = Flag(file, kTickerCycleKey);
    options.clickThrough = Flag(file, kTickerClickThroughKey);
    options.open = Flag(file, kTickerOpenKey);
    return options;
}

bool WriteTickerOptions(const TickerOptions& options) {
    // Blank lines are no values in these files: a key without one is left out.
    std::string text;
    if (!options.codes.empty()) {
        std::string codes;
        // The comma depends on the text built so far, so none stands before the first code.
        for (const std::string& code : options.codes) codes += (codes.empty() ? "" : ",") + code;
        text += KeyLines(kTickerCodesKey, codes);
    }
    // Without a place the key is left out, which reads back as not placed yet.
    if (options.place) {
        const WindowRect& r = *options.place;
        text +=
            KeyLines(kTickerRectKey, std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                                         std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    text += KeyLines(kTickerCycleKey, flag(options.cycle)) +
            KeyLines(kTickerClickThroughKey, flag(options.clickThrough)) +
            KeyLines(kTickerOpenKey, flag(options.open));
    return WriteFileAtomically(kPath, text);
}

bool ToggleTickerCode(TickerOptions& options, const std::string& code) {
    // Compares exactly, so code must be in the lower-case form that Codes produces, or a second
    // entry is added. A new code goes to the end and thus sets the display order in the file.
    const auto found = std::find(options.codes.begin(), options.codes.end(), code);
    if (found != options.codes.end()) {
        options.codes.erase(found);
        return false;
    }
    options.codes.push_back(code);
    return true;
}
