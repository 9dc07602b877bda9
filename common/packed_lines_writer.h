#pragma once
// Writes lines in the packed form (common/packed_lines_format.h): a compact
// form of many lines whose numbers change little from one line to the next,
// such as a stock's quote lines minute after minute, which zstd then packs to
// a tenth of the text. Lines are held and written a chunk at a time.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/packed_lines_format.h"

class PackedLinesWriter {
public:
    // out takes the packed bytes in order, the magic first; a false from it
    // ends the writing.
    explicit PackedLinesWriter(std::function<bool(std::string_view)> out);

    // A line without CR, LF or NUL; false once the output failed.
    bool Add(std::string_view line);
    // Writes the lines still held; true when every line went out.
    bool Finish();

private:
    bool Flush();

    std::function<bool(std::string_view)> out_;
    std::string text_;                  // the lines held, one after the other
    std::vector<std::size_t> lineEnd_;  // where each ends in text_
    bool failed_ = false;
    // Kept from chunk to chunk, so that their memory is not asked for again:
    // the shape pieces and numbers of every line, one line after another.
    std::vector<std::string_view> shapes_, shape_;
    std::vector<packed_lines::Number> numbers_, lineNumbers_;
    std::vector<std::size_t> shapeStart_, numberStart_;
    std::vector<std::string> places_;  // per place: values, forms, zeros
    std::string body_;
};
