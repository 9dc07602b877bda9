/*
 * Writes a minute as one run of records closed by a mark, and reads such runs back. Walk is the
 * one reader of the record layout: Open uses it to find where the last closed minute ends,
 * ReadJournalIndex to note where the frames lie, without unpacking them. Append builds the whole
 * minute in memory, writes it at size_ and moves size_ on only once the data is synced, so size_
 * stands just behind the last closed minute. ReadJournalFrame then fetches single frames by the
 * positions in the index.
 */
#include "recording/minute_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "base/file_io.h"
#include "common/zstd_file.h"

namespace {

constexpr std::string_view kMagic{"QVJOURN1", 8};
// Must equal what PutHeader appends, 1 + 3 + 4 + 4 bytes; HeaderOf relies on it with its offsets 4
// and 8.
constexpr std::size_t kHeaderSize = 12;
constexpr char kBatch = 'B';
constexpr char kEnd = 'E';
// No answer of a batch comes near this; a larger size is damage.
constexpr std::uint32_t kMaxFrame = std::uint32_t{64} << 20;
// Bounds an answer after unpacking, while kMaxFrame bounds it as stored.
constexpr std::size_t kMaxAnswer = std::size_t{256} << 20;
// Nor has a pass this many batches.
constexpr std::uint32_t kMaxBatches = 1 << 16;
// zstd's fastest level: a minute of the whole market in a few milliseconds.
constexpr int kLevel = 1;

struct Header {
    char kind = 0;
    std::uint32_t number = 0, size = 0;
};

// Shifts the numbers out low byte first, so the layout does not depend on the machine: 258
// (0x0102) becomes 02 01 00 00.
void PutHeader(std::string& out, const Header& header) {
    out.push_back(header.kind);
    out.append(3, '\0');
    for (const std::uint32_t value : {header.number, header.size}) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

Header HeaderOf(const unsigned char* bytes) {
    const auto word = [bytes](int at) {
        std::uint32_t value = 0;
        for (int k = 3; k >= 0; --k) value = (value << 8) | bytes[at + k];
        return value;
    };
    return {static_cast<char>(bytes[0]), word(4), word(8)};
}

// pread may return less than asked, hence the loop; reaching the end of the file early is a
// failure too. The descriptor's own position does not move.
bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size) {
    auto* at = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = pread(fd, at, size, static_cast<off_t>(offset));
        if (got <= 0) return false;
        at += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Walks the records of a journal up to end; calls onMinute after each closed
// minute with the offset behind it. False when the file is no journal.
template <typename OnBatch, typename OnMinute>
bool Walk(int fd, std::uint64_t end, OnBatch onBatch, OnMinute onMinute) {
    char magic[kMagic.size()];
    if (end < kMagic.size() || !ReadAt(fd, 0, magic, sizeof magic) ||
        std::string_view(magic, sizeof magic) != kMagic)
        return false;
    std::uint64_t at = kMagic.size();
    unsigned char bytes[kHeaderSize];
    // end, not the file's real length, is the limit, so a caller can read up to a size noted
    // earlier while more is appended behind it.
    while (at + kHeaderSize <= end && ReadAt(fd, at, bytes, sizeof bytes)) {
        const Header header = HeaderOf(bytes);
        // The frame must lie wholly before end. With at = 8 and size = 100 it fills bytes 20 to
        // 119, and the next header is expected at 120.
        if (header.kind == kBatch && header.size <= kMaxFrame &&
            at + kHeaderSize + header.size <= end) {
            onBatch(header.number, JournalFrame{at + kHeaderSize, header.size});
            at += kHeaderSize + header.size;
        } else if (header.kind == kEnd && header.size == 0) {
            at += kHeaderSize;
            onMinute(at);
        } else {
            break;  // a torn or damaged tail
        }
    }
    // A bad tail still counts as a journal; the minutes reported before it stand.
    return true;
}

}  // namespace

MinuteJournal::~MinuteJournal() {
    Close();
}

void MinuteJournal::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    size_ = 0;
    minutes_ = 0;
}

bool MinuteJournal::Open(const std::string& path) {
    Close();
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    path_ = path;
    struct stat status {};
    if (fstat(fd_, &status) != 0) {
        Close();
        return false;
    }
    // The magic is synced before the journal counts as open. If that fails the file is emptied
    // again, since a partial magic would make the next Open refuse it.
    if (status.st_size == 0) {
        if (WriteAll(fd_, kMagic) && fdatasync(fd_) == 0) {
            size_ = kMagic.size();
            return true;
        }
        ftruncate(fd_, 0);
        Close();
        return false;
    }
    // Starts behind the magic, so a journal without a closed minute is cut to its 8 bytes. A file
    // that is no journal is left uncut, because the test below stops before ftruncate.
    size_ = kMagic.size();
    const bool journal = Walk(
        fd_, static_cast<std::uint64_t>(status.st_size), [](std::uint32_t, JournalFrame) {},
        [this](std::uint64_t end) {
            size_ = end;
            ++minutes_;
        });
    // What follows the last closed minute was torn by a crash.
    if (!journal || ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        Close();
        return false;
    }
    return true;
}

bool MinuteJournal::Append(const std::vector<JournalBatch>& batches) {
    if (fd_ < 0) return false;
    std::string minute;
    for (const JournalBatch& batch : batches) {
        const std::string frame = CompressFrame(batch.answer, kLevel);
        // An empty frame for a non-empty answer means the compression failed; nothing has been
        // written yet at this point.
        if (frame.empty() && !batch.answer.empty()) return false;
        PutHeader(minute, {kBatch, batch.number, static_cast<std::uint32_t>(frame.size())});
        minute += frame;
    }
    // The mark comes last in the buffer, so a write that breaks off partway leaves a minute that
    // Walk does not report.
    PutHeader(minute, {kEnd, static_cast<std::uint32_t>(batches.size()), 0});
    // The seek is needed: Walk reads with pread, so after Open the position is still 0 and a plain
    // write would run over the magic.
    if (lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0 || !WriteAll(fd_, minute) ||
        fdatasync(fd_) != 0) {
        // What did get written is taken back; what cannot be is cut off at the next Open.
        ftruncate(fd_, static_cast<off_t>(size_));
        return false;
    }
    size_ += minute.size();
    ++minutes_;
    return true;
}

bool ReadJournalIndex(const std::string& path, std::uint64_t size, JournalIndex& index) {
    index = {};
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Frames wait here until their minute's mark is seen, so an unclosed minute does not reach the
    // index.
    std::vector<std::pair<std::uint32_t, JournalFrame>> minute;
    const bool journal = Walk(
        fd, size,
        [&minute](std::uint32_t number, JournalFrame frame) { minute.emplace_back(number, frame); },
        [&](std::uint64_t) {
            for (const auto& [number, frame] : minute) {
                // A batch number beyond any market's size is damage.
                if (number >= kMaxBatches) continue;
                // Batch 5 seen first makes six lists, 0 to 4 empty. A minute without a batch adds
                // nothing to that list, so a place in a list is not a minute number.
                if (index.batches.size() <= number) index.batches.resize(number + 1);
                index.batches[number].push_back(frame);
            }
            minute.clear();
            ++index.minutes;
        });
    close(fd);
    return journal;
}

bool ReadJournalFrame(int fd, const JournalFrame& frame, std::string& text) {
    // For a frame taken from the index, Walk has already held the size to kMaxFrame, which bounds
    // this allocation.
    std::string packed(frame.size, '\0');
    return ReadAt(fd, frame.offset, packed.data(), packed.size()) &&
           DecompressFrame(packed, kMaxAnswer, text);
}
