/*
 * Renders only the code, minute and payload of a packed quote line. When the group number changes,
 * Cut has Plan search the shape's text pieces for the marks and list the payload's parts; for
 * further lines of the group it just fills its buffers from that plan. The marks are looked for in
 * text pieces alone, and number n stands between pieces n and n + 1. The plan keeps views into
 * those pieces, so they must stay in place while the group lasts.
 */
#include "analysis/packed_minute_line.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/packed_lines_reader.h"

namespace {

// Fields the library reads: the first ten of the payload, ended by the tenth comma.
constexpr int kPayloadCommas = 10;

}  // namespace

void PackedMinuteCutter::Plan(const PackedLine& line) {
    const auto shape = line.Shape();
    quoteLine_ = false;
    payloadParts_.clear();
    const auto find = [&](char c, Position from) -> std::optional<Position> {
        for (std::size_t piece = from.piece; piece < shape.size(); ++piece) {
            // The offset counts in the starting piece only; later pieces are searched from their
            // beginning.
            const std::size_t at = shape[piece].find(c, piece == from.piece ? from.offset : 0);
            if (at != std::string_view::npos) return Position{piece, at};
        }
        return std::nullopt;
    };
    const auto equals = find('=', {});
    std::optional<Position> colon;
    for (std::size_t piece = shape.size(); piece-- > 0 && !colon;) {
        const std::size_t at = shape[piece].rfind(':');
        if (at != std::string_view::npos) colon = Position{piece, at};
    }
    if (!equals || !colon) return;
    const auto quote = find('"', *equals);
    if (!quote) return;
    const auto end = find('"', {quote->piece, quote->offset + 1});
    if (!end) return;
    quoteLine_ = true;
    equals_ = *equals;
    colon_ = *colon;

    int commas = 0;
    for (std::size_t piece = quote->piece; piece <= end->piece && commas < kPayloadCommas;
         ++piece) {
        std::string_view text = shape[piece];
        // The end is cut first because its offset counts from the start of the piece; when both
        // quotes lie in one piece, cutting the front first would shift it.
        if (piece == end->piece) text = text.substr(0, end->offset);
        if (piece == quote->piece) text = text.substr(quote->offset + 1);
        for (std::size_t at = 0; commas < kPayloadCommas; ++at) {
            at = text.find(',', at);
            if (at == std::string_view::npos) break;
            if (++commas == kPayloadCommas) text = text.substr(0, at);
        }
        payloadParts_.push_back({text});
        if (piece < end->piece && commas < kPayloadCommas) payloadParts_.push_back({{}, piece});
    }
    // Reserves twenty characters for each number, and sixteen spare ones for the fixed-size copy
    // in Cut, which may run past the last part.
    std::size_t room = 16;
    for (const Part& part : payloadParts_) room += part.number == kText ? part.text.size() : 20;
    payload_.resize(room);
}

// Walks left from the position and fills out from its end. With a count of 8, a first text of two
// characters lands in places 6 and 7 and the six before it in places 0 to 5. If the line starts
// sooner, the view begins further into out.
std::string_view PackedMinuteCutter::TextBefore(const PackedLine& line, Position at,
                                                std::size_t count, char* out) {
    const auto shape = line.Shape();
    char number[32];
    std::size_t have = 0;
    const auto take = [&](std::string_view text) {
        const std::size_t taken = std::min(text.size(), count - have);
        have += taken;
        std::copy(text.end() - static_cast<std::ptrdiff_t>(taken), text.end(),
                  out + (count - have));
    };
    take(shape[at.piece].substr(0, at.offset));
    for (std::size_t piece = at.piece; piece-- > 0 && have < count;) {
        take(line.NumberText(piece, number));
        take(shape[piece]);
    }
    return {out + (count - have), have};
}

bool PackedMinuteCutter::Cut(const PackedLine& line, MinuteLine& parts) {
    if (line.Group() != group_) {
        group_ = line.Group();
        Plan(line);
    }
    if (!quoteLine_) return false;
    parts.code = TextBefore(line, equals_, sizeof code_, code_);
    parts.minute = TextBefore(line, colon_, sizeof minute_, minute_);
    if (parts.minute.size() < sizeof minute_) parts.minute = {};
    char* out = payload_.data();
    for (const Part& part : payloadParts_) {
        if (part.number != kText) {
            out = line.WriteNumber(part.number, out);
        } else {
            // The pieces lie in the reader's chunk, which has room behind it
            // for copies of sixteen bytes.
            std::memcpy(out, part.text.data(), std::max<std::size_t>(part.text.size(), 16));
            // Advances by the true length, so the next part overwrites the surplus bytes of the
            // copy.
            out += part.text.size();
        }
    }
    parts.payload =
        std::string_view(payload_.data(), static_cast<std::size_t>(out - payload_.data()));
    parts.rest = {};
    return true;
}
