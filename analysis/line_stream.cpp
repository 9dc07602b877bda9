/*
 * Cuts a file into lines inside one buffer, where begin_ and end_ bound the unread text. Next
 * hands out views into that buffer and calls Fill when no complete line is left.
 */
#include "analysis/line_stream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

bool LineStream::Open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "rb"));
    buffer_.assign(kBufferSize, '\0');
    begin_ = end_ = 0;
    ended_ = file_ == nullptr;
    return file_ != nullptr;
}

bool LineStream::Fill() {
    if (ended_) return false;
    // Keep the unread text at the front; a line longer than the buffer grows it.
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
    end_ -= begin_;
    begin_ = 0;
    // Only a line filling the whole buffer gets here; doubling leaves room to read on.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::size_t read =
        std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_.get());
    const char* nul = static_cast<const char*>(std::memchr(buffer_.data() + end_, '\0', read));
    if (nul != nullptr) {
        // Text from the NUL on is dropped, and ended_ prevents further reads.
        end_ = static_cast<std::size_t>(nul - buffer_.data());
        ended_ = true;
    } else {
        end_ += read;
        ended_ = read == 0;
    }
    return read > 0;
}

bool LineStream::Next(std::string_view& line) {
    while (true) {
        while (begin_ < end_ && IsLineEnd(buffer_[begin_])) ++begin_;
        // Recomputed on each pass, because Fill moves the text and may reallocate the buffer.
        const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
        const auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto lineEnd = std::find_if(first, last, IsLineEnd);
        // The last line may lack a line end: for "ab\ncd", "cd" is returned once a read of nothing
        // has set ended_.
        if (lineEnd != last || (ended_ && first != last)) {
            line = std::string_view(&*first, static_cast<std::size_t>(lineEnd - first));
            begin_ = static_cast<std::size_t>(lineEnd - buffer_.begin());
            return true;
        }
        if (!Fill() && begin_ == end_) return false;
    }
}
