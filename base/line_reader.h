#pragma once
// Holds one whole text (a file or a downloaded answer) and hands it out line by
// line. Any run of CR and LF ends a line, so blank lines never come out.
#include <cstddef>
#include <string>

class LineReader {
public:
    // 0 on success, 1 when the file cannot be opened (the text is then empty).
    // The text stops at the first NUL byte of the file.
    int Load(const std::string& path);
    void SetText(const std::string& text);
    void Rewind() { position_ = 0; }

    // Next line trimmed of ASCII white space; 0, or 1 at the end (line unchanged).
    int NextLine(std::string& line);
    // Next line untrimmed; the line is emptied first; 0, or 1 at the end.
    int NextRawLine(std::string& line);
    // 0 when a line equal to key (trimmed, any letter case) was found, reading
    // then goes on after it; 1 when the end came first.
    int FindLine(const std::string& key);
    // Next trimmed line that does not begin with "//"; 0, or 1 at the end.
    int NextValueLine(std::string& line);
    // 1 plus the number of LF characters.
    int LineCount() const;

    const std::string& Text() const { return text_; }

private:
    bool TakeLine(std::string& line);

    std::string text_;
    std::size_t position_ = 0;
};
