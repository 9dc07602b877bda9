#pragma once
// Reads lines in the packed form (common/packed_lines_format.h), a chunk at a
// time: as whole lines, or as a shape and numbers from which a reader renders
// only the parts it needs (each number place of a group is decoded when first
// asked for).
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/packed_lines_format.h"

class PackedLinesReader;

// A line as its shape (the text around its numbers) and its numbers; valid
// until the reader's next Next.
class PackedLine {
public:
    // Shape().size() is one more than the line's numbers.
    std::span<const std::string_view> Shape() const;
    // Counts the groups of the stream: lines of one group share their shape.
    std::size_t Group() const;
    // The text of number index, written into buffer (20 bytes at least);
    // "" where the stream is damaged (the reader then ends).
    std::string_view NumberText(std::size_t index, char* buffer) const;
    // The same written at out; where it ends.
    char* WriteNumber(std::size_t index, char* out) const;

private:
    friend class PackedLinesReader;
    PackedLinesReader* reader_ = nullptr;
};

class PackedLinesReader {
public:
    // in reads up to size bytes of the stream after its magic; 0 at its end.
    explicit PackedLinesReader(std::function<std::size_t(char*, std::size_t)> in);

    // The next line, valid until the next call; false at the end of the
    // stream or where it is damaged (Damaged()).
    bool Next(std::string_view& line);
    bool Next(PackedLine& line);
    bool Damaged() const { return damaged_; }

private:
    friend class PackedLine;

    struct Column {
        packed_lines::Mode mode = packed_lines::kFromLineBefore;
        int form = -1;  // the form of every number, or -1 when they vary
        std::string_view values, forms, zeros;
    };
    struct Group {
        std::size_t lines = 0;
        std::vector<std::string_view> shape;
        std::vector<Column> columns;
    };

    // Steps to the next line, reading the next chunk when one is used up.
    bool Advance();
    // Reads and checks the next chunk's groups; false at the end or on damage.
    bool ReadChunk();
    // Decodes a number place of the current group (and the place it depends on).
    bool DecodeColumn(std::size_t place);
    // The current group's lines as text.
    bool RenderGroup();
    const packed_lines::Number* NumberAt(std::size_t place);
    bool Damage();

    std::function<std::size_t(char*, std::size_t)> in_;
    std::string chunk_;
    std::vector<Group> groups_;
    std::size_t group_ = 0;
    std::size_t groupsBefore_ = 0;               // in the chunks before this one
    std::size_t line_ = 0;                       // of the current group, once Advance stepped on it
    bool started_ = false;                       // Advance stepped onto the current group
    std::vector<packed_lines::Number> numbers_;  // the current group's, a place after another
    std::vector<char> decoded_;                  // per place of the current group
    std::string text_;                           // the current group's lines, once rendered
    std::vector<std::size_t> lineEnd_;
    bool damaged_ = false;
};
