#include "recording/recorded_day.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/compressed_lines_file.h"
#include "recording/minute_journal.h"

namespace {

// The stock of a quote line, as the library takes it: up to eight characters
// before the first "="; "" for a line that is no quote of a known stock.
std::string_view CodeOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.substr(equals).starts_with("=\"\"")) return {};
    const std::size_t length = std::min<std::size_t>(equals, 8);
    return line.substr(equals - length, length);
}

// The lines of a text, cut at runs of CR and LF (a search for the two at
// once would look at every byte twice over).
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine onLine) {
    while (!text.empty()) {
        std::size_t end = std::min(text.find('\n'), text.size());
        end = std::min(text.substr(0, end).find('\r'), end);
        if (end != 0) onLine(text.substr(0, end));
        if (end == text.size()) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

RecordedDay WriteRecordedDay(const std::string& journalPath, std::uint64_t journalSize,
                             const std::string& target) {
    JournalIndex index;
    if (!ReadJournalIndex(journalPath, journalSize, index)) return RecordedDay::kUnreadable;
    if (index.minutes == 0) return RecordedDay::kEmpty;
    const int fd = open(journalPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return RecordedDay::kUnreadable;
    CompressedLinesFile file(target);
    // A batch at a time: its answers of every minute, then its stocks one by one.
    std::vector<std::string> answers;
    std::vector<std::string_view> order;
    std::unordered_map<std::string_view, std::vector<std::string_view>> lines;
    for (const std::vector<JournalFrame>& frames : index.batches) {
        answers.assign(frames.size(), {});
        order.clear();
        lines.clear();
        for (std::size_t minute = 0; minute < frames.size(); ++minute) {
            // A damaged frame costs its batch that minute, not the day.
            if (!ReadJournalFrame(fd, frames[minute], answers[minute])) continue;
            ForEachLine(answers[minute], [&](std::string_view line) {
                const std::string_view code = CodeOf(line);
                if (code.empty()) return;
                auto& stock = lines[code];
                if (stock.empty()) order.push_back(code);
                stock.push_back(line);
            });
        }
        for (const std::string_view code : order) {
            for (const std::string_view line : lines[code]) {
                if (file.Add(line)) continue;
                close(fd);
                return RecordedDay::kCannotWrite;
            }
        }
    }
    close(fd);
    return file.Commit() ? RecordedDay::kWritten : RecordedDay::kCannotWrite;
}
