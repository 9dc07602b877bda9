#pragma once
// The journal of a recorded day: each minute's pass over the market appended
// as it comes, every batch's answer a zstd frame of its own, the minute
// closed by a mark. A crash or a full disk leaves every closed minute
// readable: a torn tail is cut off when the journal is opened again, and an
// append that fails takes back what it wrote.
//
//   file   = magic minute*
//   minute = batch* end
//   batch  = header('B', batch number, frame size) frame
//   end    = header('E', batches of the minute, 0)
//   header = kind (1 byte), 3 zero bytes, number (4 bytes), size (4 bytes),
//            little-endian
//
// A batch keeps its number in the pass, so the minutes of one stock can be
// gathered from the frames of its batch alone.
#include <cstdint>
#include <string>
#include <vector>

// One batch of a pass: its number and the service's answer.
struct JournalBatch {
    std::uint32_t number = 0;
    std::string answer;
};

class MinuteJournal {
public:
    MinuteJournal() = default;
    ~MinuteJournal();
    MinuteJournal(const MinuteJournal&) = delete;
    MinuteJournal& operator=(const MinuteJournal&) = delete;

    // Opens the journal at path for appending, made when missing, its torn
    // tail cut off; false when it cannot be opened or is no journal.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // Appends one minute, its answers compressed; false when it cannot be
    // written whole (a full disk), and then the journal is as it was.
    bool Append(const std::vector<JournalBatch>& batches);
    // The bytes of the closed minutes, and how many there are.
    std::uint64_t Size() const { return size_; }
    int Minutes() const { return minutes_; }

private:
    int fd_ = -1;
    std::string path_;
    std::uint64_t size_ = 0;
    int minutes_ = 0;
};

// Where a frame lies in a journal file.
struct JournalFrame {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

// The closed minutes within the first size bytes of a journal file: per
// batch number, the frames of the minutes that have it, in minute order.
struct JournalIndex {
    int minutes = 0;
    std::vector<std::vector<JournalFrame>> batches;
};
// False when the file cannot be read or is no journal.
bool ReadJournalIndex(const std::string& path, std::uint64_t size, JournalIndex& index);
// The text of a frame of the journal file, or false when it is damaged.
bool ReadJournalFrame(int fd, const JournalFrame& frame, std::string& text);
