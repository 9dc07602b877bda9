/*
 * Reads a settings file into a list of lines, changes the value lines in that list and hands the
 * whole text to WriteFileAtomically. Lines pass through LineReader, so they come back trimmed.
 */
#include "base/key_line_file.h"

#include "base/atomic_file.h"
#include "base/gbk_text.h"
#include "base/line_reader.h"

namespace {

bool IsKeyLine(const std::string& line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

}  // namespace

bool UpdateKeyLines(const std::string& path, const KeyValues& values) {
    LineReader file;
    // A file that cannot be opened gives no lines, and every key is then appended.
    file.Load(path);
    std::vector<std::string> lines;
    for (std::string line; file.NextLine(line) == 0;) lines.push_back(line);

    std::vector<bool> placed(values.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsKeyLine(lines[i])) continue;
        for (std::size_t k = 0; k < values.size(); ++k) {
            // The scan goes on after a match, so a key that stands twice in the file gets the new
            // value in both places.
            if (GbkCompareNoCase(lines[i], values[k].first) != 0) continue;
            // The value line follows its key; a key at the end gets one.
            if (i + 1 < lines.size() && !IsKeyLine(lines[i + 1]))
                lines[i + 1] = values[k].second;
            else
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, values[k].second);
            placed[k] = true;
        }
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (placed[k]) continue;
        lines.push_back(values[k].first);
        lines.push_back(values[k].second);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return WriteFileAtomically(path, text);
}
