#pragma once
// Reads a file line by line through a small buffer, cutting lines as
// LineReader does (any run of CR and LF ends a line, so no line is empty; the
// text ends at the first NUL byte), without holding the whole file.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LineStream {
public:
    // False when the file cannot be opened for reading.
    bool Open(const std::string& path);
    // The next line, valid until the next call; false at the end.
    bool Next(std::string_view& line);

private:
    // Reads more of the file behind the unread text; false when nothing came.
    bool Fill();

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool ended_ = false;
};
