#pragma once
// The lines of a file, cut as LineReader cuts them (any run of CR and LF ends
// a line, so no line is empty; the text ends at its first NUL byte), without
// holding the whole file: the file plain or zstd-compressed (FileBytes), its
// content text or packed lines (PackedLinesReader, told by its magic). Plain
// text is read through a moving memory map, so that its lines are never
// copied: a whole market's day is 330 MB.
#include <memory>
#include <string>
#include <string_view>

#include "common/packed_lines_reader.h"
#include "common/zstd_file.h"

class LineSource {
public:
    LineSource();
    ~LineSource();
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    // False when the file cannot be opened for reading.
    bool Open(const std::string& path);
    // The next line, valid until the next call; false at the end.
    bool Next(std::string_view& line);
    // Packed content can be read as shapes and numbers too, for a reader that
    // needs a few parts of a line (or none, passing it); the two Nexts may
    // take turns.
    bool Packed() const;
    bool Next(PackedLine& line);
    // The content ended early: a compressed or packed file cut short or
    // damaged gives its lines up to the damage.
    bool Damaged() const;

private:
    class MappedText;
    class StreamedText;

    std::unique_ptr<MappedText> mapped_;
    std::unique_ptr<StreamedText> streamed_;
};
