/*
 * Reads a file line by line through one of two readers, chosen in Open from the file's kind and
 * first bytes: a moving map for plain text, a refilled buffer for the rest. Both skip line ends,
 * look for the end of the line that follows, and fetch more of the file when it lies beyond what
 * they hold. The views they give point into that map or buffer, so the next fetch invalidates
 * them. Packed content goes on to a PackedLinesReader, which draws its bytes from the same stream.
 */
#include "common/line_source.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Plain text is mapped this much at a time.
constexpr std::size_t kWindowSize = std::size_t{16} << 20;
constexpr unsigned char kZstdMagic[] = {0x28, 0xB5, 0x2F, 0xFD};

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The first line of text: its length, or npos when no line end follows it.
std::size_t LineLength(std::string_view text) {
    const char* first = text.data();
    const auto* newline = static_cast<const char*>(std::memchr(first, '\n', text.size()));
    // CR is searched only up to the newline found, so text without any CR is not scanned to its
    // end for each line. For "ab\r\ncd" the newline is at 3 and the CR at 2, which gives length 2.
    const std::size_t upTo =
        newline == nullptr ? text.size() : static_cast<std::size_t>(newline - first);
    const auto* ret = static_cast<const char*>(std::memchr(first, '\r', upTo));
    if (ret != nullptr) return static_cast<std::size_t>(ret - first);
    return newline == nullptr ? std::string_view::npos : upTo;
}

}  // namespace

// Plain text through a window of the file mapped into memory, moved on as
// the lines are read.
class LineSource::MappedText {
public:
    // Takes over fd and closes it in the destructor. Nothing is mapped until the first Next, and
    // size stays as it was at opening.
    MappedText(int fd, std::size_t size) : fd_(fd), size_(size) {}
    ~MappedText() {
        Unmap();
        close(fd_);
    }
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;

    bool Next(std::string_view& line) {
        while (true) {
            while (at_ < text_.size() && IsLineEnd(text_[at_])) ++at_;
            const std::string_view rest = text_.substr(at_);
            std::size_t length = LineLength(rest);
            // Before the first Map both offset_ and the text's size are 0, so only an empty file
            // counts as finished here, and mmap is not asked for zero bytes.
            const bool last = offset_ + text_.size() == size_;
            // The last line may lack a line end; the rest of the text is then the line. A length
            // of 0 means that nothing is left, since leading line ends were skipped above.
            if (length == std::string_view::npos && (last || ended_)) length = rest.size();
            if (length != std::string_view::npos && length > 0) {
                line = rest.substr(0, length);
                at_ += length;
                return true;
            }
            // The new window starts at the unread rest, so a line cut by the old window's edge is
            // seen whole from its first byte.
            if (last || ended_ || !Map(offset_ + at_)) return false;
        }
    }

private:
    // Maps the file from offset on (at least to the next line end, when there
    // is one); the text ends at a NUL byte.
    bool Map(std::size_t offset) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        std::size_t window = kWindowSize;
        while (true) {
            Unmap();
            // mmap takes only offsets that are multiples of the page size. With pages of 4096 and
            // offset 10000 the map starts at 8192, and the text begins 1808 bytes into it.
            const std::size_t start = offset / page * page;
            length_ = std::min(window, size_ - start);
            void* mapped = mmap(nullptr, length_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_,
                                static_cast<off_t>(start));
            if (mapped == MAP_FAILED) {
                map_ = nullptr;
                return false;
            }
            map_ = static_cast<char*>(mapped);
            madvise(map_, length_, MADV_SEQUENTIAL);
            offset_ = offset;
            text_ = std::string_view(map_ + (offset - start), length_ - (offset - start));
            at_ = 0;
            // A line longer than the window gets a larger one.
            if (start + length_ < size_ && LineLength(text_) == std::string_view::npos) {
                // Mapping starts over from the same offset with twice the size, 32 MiB after 16,
                // until a line end or the file's end falls inside.
                window *= 2;
                continue;
            }
            if (const void* nul = std::memchr(text_.data(), '\0', text_.size())) {
                text_ = text_.substr(
                    0, static_cast<std::size_t>(static_cast<const char*>(nul) - text_.data()));
                // The shortened text no longer reaches size_, so without this flag Next would map
                // on past the NUL.
                ended_ = true;
            }
            return true;
        }
    }
    void Unmap() {
        if (map_ != nullptr) munmap(map_, length_);
        map_ = nullptr;
        // The view points into the memory just released, so it goes too.
        text_ = {};
    }

    int fd_;
    std::size_t size_;
    char* map_ = nullptr;
    std::size_t length_ = 0;
    std::size_t offset_ = 0;  // of text_ in the file
    std::string_view text_;
    std::size_t at_ = 0;
    bool ended_ = false;  // a NUL ended the text
};

// Compressed or packed content, read through a buffer.
class LineSource::StreamedText {
public:
    // Reads just the magic's length, repeating short reads, to tell packed lines from text. Those
    // bytes stay in buffer_ as the start of the text when they are not the magic.
    bool Open(const std::string& path) {
        buffer_.assign(kBufferSize, '\0');
        if (!bytes_.Open(path)) return false;
        // The first bytes as they are: packed lines hold NUL bytes.
        for (std::size_t read = 1; end_ < packed_lines::kMagic.size() && read > 0; end_ += read)
            read = bytes_.Read(buffer_.data() + end_, packed_lines::kMagic.size() - end_);
        if (std::string_view(buffer_.data(), end_).starts_with(packed_lines::kMagic)) {
            // No byte behind the magic has been read yet, so begin_ equals end_ and the packed
            // reader's first bytes come straight from bytes_.
            begin_ = packed_lines::kMagic.size();
            // The callback keeps this object's address, so the object must stay where it is while
            // packed_ lives.
            packed_ = std::make_unique<PackedLinesReader>(
                [this](char* buffer, std::size_t size) { return ReadContent(buffer, size); });
        } else if (const void* nul = std::memchr(buffer_.data(), '\0', end_); nul != nullptr) {
            end_ = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_.data());
            ended_ = true;
        }
        return true;
    }

    // Damage can show in the compressed layer or in the packed lines inside it; either counts.
    bool Damaged() const { return bytes_.Damaged() || (packed_ != nullptr && packed_->Damaged()); }
    PackedLinesReader* Packed() const { return packed_.get(); }

    bool Next(std::string_view& line) {
        if (packed_ != nullptr) return packed_->Next(line);
        while (true) {
            while (begin_ < end_ && IsLineEnd(buffer_[begin_])) ++begin_;
            const std::string_view rest(buffer_.data() + begin_, end_ - begin_);
            std::size_t length = LineLength(rest);
            if (length == std::string_view::npos && ended_) length = rest.size();
            if (length != std::string_view::npos && length > 0) {
                line = rest.substr(0, length);
                begin_ += length;
                return true;
            }
            // At the end of the content Fill returns false but sets ended_. If unread text
            // remains, one more round gives it as the last line.
            if (!Fill() && begin_ == end_) return false;
        }
    }

private:
    // Bytes of the content for the packed reader: the unread ones first.
    std::size_t ReadContent(char* buffer, std::size_t size) {
        if (begin_ == end_) return bytes_.Read(buffer, size);
        const std::size_t taken = std::min(size, end_ - begin_);
        std::memcpy(buffer, buffer_.data() + begin_, taken);
        begin_ += taken;
        return taken;
    }

    // Reads more behind the unread text; false when nothing came.
    bool Fill() {
        if (ended_) return false;
        // Keep the unread text at the front; a line longer than the buffer grows it.
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
        end_ -= begin_;
        begin_ = 0;
        // One line fills the whole buffer, so it doubles, from 1 MiB to 2 MiB at first. This keeps
        // room for the read below, whose 0 would otherwise be taken for the end.
        if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
        const std::size_t read = bytes_.Read(buffer_.data() + end_, buffer_.size() - end_);
        // The older bytes have been searched already; only the new ones can hold the first NUL.
        const char* nul = static_cast<const char*>(std::memchr(buffer_.data() + end_, '\0', read));
        if (nul != nullptr) {
            end_ = static_cast<std::size_t>(nul - buffer_.data());
            ended_ = true;
        } else {
            end_ += read;
            ended_ = read == 0;
        }
        // True even if the new bytes began with a NUL; Next then finds ended_ set on its following
        // call.
        return read > 0;
    }

    FileBytes bytes_;
    std::unique_ptr<PackedLinesReader> packed_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool ended_ = false;
};

LineSource::LineSource() = default;
LineSource::~LineSource() = default;

bool LineSource::Open(const std::string& path) {
    // Dropping both readers first lets one LineSource open file after file, and leaves it without
    // lines when opening fails.
    mapped_.reset();
    streamed_.reset();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    unsigned char head[std::max(sizeof kZstdMagic, packed_lines::kMagic.size())] = {};
    // Anything but a regular file gives -1 and is streamed, as it may have no usable size or
    // offset. pread leaves the file position alone.
    const ssize_t read =
        fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? pread(fd, head, sizeof head, 0) : -1;
    const auto starts = [&](const void* magic, std::size_t size) {
        // A file shorter than the magic cannot match; an empty one reads 0 bytes and is mapped as
        // plain text.
        return read >= static_cast<ssize_t>(size) && std::memcmp(head, magic, size) == 0;
    };
    // Plain text of a regular file is mapped; anything else is streamed.
    if (read >= 0 && !starts(kZstdMagic, sizeof kZstdMagic) &&
        !starts(packed_lines::kMagic.data(), packed_lines::kMagic.size())) {
        // From here the descriptor belongs to MappedText; the streamed path closes it and opens
        // the file again by its path.
        mapped_ = std::make_unique<MappedText>(fd, static_cast<std::size_t>(status.st_size));
        return true;
    }
    close(fd);
    streamed_ = std::make_unique<StreamedText>();
    return streamed_->Open(path);
}

bool LineSource::Next(std::string_view& line) {
    if (mapped_ != nullptr) return mapped_->Next(line);
    return streamed_ != nullptr && streamed_->Next(line);
}

bool LineSource::Packed() const {
    return streamed_ != nullptr && streamed_->Packed() != nullptr;
}

// Both Nexts draw on the same packed reader, so each continues where the other stopped. On text
// content this one returns false and consumes nothing.
bool LineSource::Next(PackedLine& line) {
    return Packed() && streamed_->Packed()->Next(line);
}

bool LineSource::Damaged() const {
    return streamed_ != nullptr && streamed_->Damaged();
}
