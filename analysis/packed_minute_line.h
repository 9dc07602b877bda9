#pragma once
// The parts of a packed quote line that the minute library reads, as
// CutMinuteLine finds them in the line's text, rendered from the line's shape
// and the few numbers they hold rather than from the whole line: a compressed
// day loads several times faster that way. Where the parts lie is worked out
// once for each group of lines of one shape.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/minute_record.h"

class PackedLine;

class PackedMinuteCutter {
public:
    // As CutMinuteLine on the line's text, without the rest; parts stay valid
    // until the next Cut.
    bool Cut(const PackedLine& line, MinuteLine& parts);

private:
    // A position in a line: an offset in one of its shape's text pieces.
    struct Position {
        std::size_t piece = 0, offset = 0;
    };
    // Part of the payload: a slice of a text piece, or a number (its index).
    struct Part {
        std::string_view text;
        std::size_t number = kText;
    };
    static constexpr std::size_t kText = static_cast<std::size_t>(-1);

    void Plan(const PackedLine& line);
    // The count characters before a position; fewer at the line's start.
    std::string_view TextBefore(const PackedLine& line, Position at, std::size_t count, char* out);

    std::size_t group_ = static_cast<std::size_t>(-1);
    bool quoteLine_ = false;
    Position equals_, colon_;
    std::vector<Part> payloadParts_;  // up to the tenth comma

    char code_[8] = {};
    char minute_[5] = {};
    std::vector<char> payload_;
};
