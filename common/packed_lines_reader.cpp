/*
 * Turns a packed stream back into lines, one chunk in memory at a time. Both forms of Next step
 * through Advance, which walks the lines of a group, then the groups of a chunk, and calls
 * ReadChunk when the chunk is used up. ReadChunk parses only the group headers and leaves the
 * columns as views into chunk_; DecodeColumn turns a column into numbers_ when a number or the
 * rendered text first asks for it. Once damaged_ is set it stays set, and Advance gives no further
 * line.
 */
#include "common/packed_lines_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace packed_lines;

namespace {

// What a reader takes from a chunk at most, whatever the chunk says.
constexpr std::size_t kMaxChunkBytes = std::size_t{64} << 20;
// Checked before numbers_ is sized, since a few bytes of header can claim a huge group.
constexpr std::size_t kMaxChunkNumbers = std::size_t{8} << 20;
// Room behind the packed chunk and the rendered text, so that short pieces
// are copied sixteen bytes at a time (most are one comma).
constexpr std::size_t kSlack = 16;

// A one-byte comma still writes sixteen bytes at out, but the returned pointer moves by one, so
// the next write covers the other fifteen. Both sides therefore need kSlack bytes behind their
// last piece.
char* CopyPiece(char* out, std::string_view piece) {
    std::memcpy(out, piece.data(), piece.size() <= kSlack ? kSlack : piece.size());
    return out + piece.size();
}

}  // namespace

std::span<const std::string_view> PackedLine::Shape() const {
    return reader_->groups_[reader_->group_].shape;
}

// Counts from 0 and runs on across chunks, so a caller can keep work done for one shape until this
// value changes.
std::size_t PackedLine::Group() const {
    return reader_->groupsBefore_ + reader_->group_;
}

std::string_view PackedLine::NumberText(std::size_t index, char* buffer) const {
    return {buffer, static_cast<std::size_t>(WriteNumber(index, buffer) - buffer)};
}

char* PackedLine::WriteNumber(std::size_t index, char* out) const {
    // A null number means damage; out comes back unmoved, which NumberText turns into an empty
    // text.
    const Number* number = reader_->NumberAt(index);
    return number == nullptr ? out : Render(out, *number);
}

PackedLinesReader::PackedLinesReader(std::function<std::size_t(char*, std::size_t)> in)
    : in_(std::move(in)) {}

bool PackedLinesReader::Damage() {
    damaged_ = true;
    return false;
}

bool PackedLinesReader::Advance() {
    if (damaged_) return false;
    if (started_ && ++line_ < groups_[group_].lines) return true;
    if (started_) ++group_;
    // A loop and not a single test, because a chunk may hold no groups and a group may hold no
    // lines.
    while (group_ >= groups_.size() || groups_[group_].lines == 0) {
        if (group_ >= groups_.size()) {
            if (!ReadChunk()) return false;
        } else {
            ++group_;
        }
    }
    started_ = true;
    line_ = 0;
    const Group& group = groups_[group_];
    // Every number is written before it is read (decoded_), so none is cleared.
    if (numbers_.size() < group.lines * group.columns.size())
        numbers_.resize(group.lines * group.columns.size());
    decoded_.assign(group.columns.size(), 0);
    // An empty lineEnd_ marks the group as not yet rendered.
    lineEnd_.clear();
    return true;
}

bool PackedLinesReader::Next(PackedLine& line) {
    line.reader_ = this;
    return Advance();
}

bool PackedLinesReader::Next(std::string_view& line) {
    if (!Advance()) return false;
    // The first text line asked for renders the whole group, even when earlier lines of it were
    // taken as PackedLine; the later ones are only cut out of text_.
    if (lineEnd_.empty() && !RenderGroup()) return false;
    const std::size_t begin = line_ == 0 ? 0 : lineEnd_[line_ - 1];
    line = std::string_view(text_).substr(begin, lineEnd_[line_] - begin);
    return true;
}

const Number* PackedLinesReader::NumberAt(std::size_t place) {
    if (damaged_ || !DecodeColumn(place)) return nullptr;
    return &numbers_[place * groups_[group_].lines + line_];
}

bool PackedLinesReader::RenderGroup() {
    const Group& group = groups_[group_];
    const std::size_t count = group.columns.size();
    std::size_t shapeBytes = 0;
    for (const std::string_view piece : group.shape) shapeBytes += piece.size();
    // All columns are decoded first, because the text runs line by line while each column decodes
    // as a whole.
    for (std::size_t p = 0; p < count; ++p) {
        if (!DecodeColumn(p)) return false;
    }
    // Grown, never shrunk: one group's text is about the size of the next.
    const std::size_t bound = group.lines * (shapeBytes + count * (kMaxDigits + 1)) + kSlack;
    // Nineteen bytes a number cover 18 digits and the point. For 100 lines with 10 shape bytes and
    // 4 numbers the bound is 100 * (10 + 76) + 16 = 8616.
    if (text_.size() < bound) text_.resize(bound);
    char* out = text_.data();
    for (std::size_t l = 0; l < group.lines; ++l) {
        // Runs to count inclusive: the shape has one piece more than there are numbers, and the
        // last piece ends the line.
        for (std::size_t p = 0; p <= count; ++p) {
            out = CopyPiece(out, group.shape[p]);
            if (p < count) out = Render(out, numbers_[p * group.lines + l]);
        }
        lineEnd_.push_back(static_cast<std::size_t>(out - text_.data()));
    }
    return true;
}

bool PackedLinesReader::DecodeColumn(std::size_t p) {
    if (decoded_[p]) return true;
    const Group& group = groups_[group_];
    const Column& column = group.columns[p];
    // These two modes build on the place two before, so that one is decoded first; place 5 pulls
    // in 3, and 3 may pull in 1. The recursion ends there, as ReadChunk refuses these modes for
    // places 0 and 1.
    if (column.mode == kFromTwoBefore || column.mode == kDistanceChange) {
        if (!DecodeColumn(p - 2)) return false;
    }
    Cursor values(column.values), forms(column.forms), zeros(column.zeros);
    Number* const numbers = numbers_.data();
    const std::size_t lines = group.lines;
    const auto at = [numbers, lines](std::size_t line, std::size_t place) {
        return static_cast<std::int64_t>(numbers[place * lines + line].value);
    };
    // The value each mode wrote is added to what it was written against;
    // wrapping arithmetic, so that a damaged stream cannot overflow.
    const auto decode = [&](auto base) {
        for (std::size_t l = 0; l < group.lines; ++l) {
            std::uint64_t value = values.Varint();
            if (column.mode == kAsItStands) {
                const std::string_view trailing = zeros.Bytes(1);
                const unsigned power =
                    trailing.empty() ? 0 : static_cast<unsigned char>(trailing[0]);
                // Tested before multiplying, so that the product cannot pass 10^18: 125 with 2
                // trailing zeros gives 12500, while with 2 zeros anything above 10^16 is refused.
                if (power > static_cast<unsigned>(kMaxDigits) ||
                    value > kNumberLimit / kPowers[power])
                    return false;
                value *= kPowers[power];
            } else {
                // A written 3 unzigzags to -2, so a base of 1000 gives 998. A sum below zero wraps
                // to a huge value, which the limit test below refuses.
                value = static_cast<std::uint64_t>(base(l)) +
                        static_cast<std::uint64_t>(UnZigZag(value));
            }
            const std::uint64_t form =
                column.form >= 0 ? static_cast<std::uint64_t>(column.form) : forms.Varint();
            Number& number = numbers[p * lines + l];
            number.value = value;
            number.fraction = static_cast<std::uint8_t>(form % kFormBase);
            // Clamped so that a huge form is not cut to a small one by the 8-bit cast; 19 zeros
            // always fail the digit test below. Form 21 gives fraction 2 and 1 zero.
            number.zeros = static_cast<std::uint8_t>(
                std::min<std::uint64_t>(form / kFormBase, kMaxDigits + 1));
            // Must come before IntegerDigits, whose digit count looks up kPowers, a table that
            // ends at 10^18.
            if (values.Failed() || forms.Failed() || value >= kNumberLimit) return false;
            const int integerDigits = IntegerDigits(number);
            if (integerDigits + number.fraction > kMaxDigits) return false;
            number.integerDigits = static_cast<std::uint8_t>(integerDigits);
        }
        return true;
    };
    bool good = false;
    switch (column.mode) {
        case kFromLineBefore:
            good = decode([&](std::size_t l) { return l > 0 ? at(l - 1, p) : 0; });
            break;
        case kFromTwoBefore:
            good = decode([&](std::size_t l) { return at(l, p - 2); });
            break;
        case kDistanceChange:
            // The distance of the line before is carried over: if 1000 and 1005 are followed by
            // 1010, a written 1 gives 1010 + 5 + 1 = 1016.
            good = decode([&](std::size_t l) {
                return at(l, p - 2) + (l > 0 ? at(l - 1, p) - at(l - 1, p - 2) : 0);
            });
            break;
        default:
            good = decode([](std::size_t) { return std::int64_t{0}; });
            break;
    }
    if (!good) return Damage();
    decoded_[p] = 1;
    return true;
}

bool PackedLinesReader::ReadChunk() {
    // Added before groups_ is cleared, or Group() would start again from 0 in the new chunk.
    groupsBefore_ += groups_.size();
    groups_.clear();
    group_ = 0;
    started_ = false;
    // The chunk's size, a byte at a time; nothing at all is the stream's end.
    std::uint64_t size = 0;
    // Seven bits a byte, lowest first: AC 02 is 44 + 2 * 128 = 300. An end before the first byte
    // is the regular end of the stream, an end inside the size is damage.
    for (int shift = 0;; shift += 7) {
        char byte = 0;
        if (in_(&byte, 1) != 1) return shift > 0 ? Damage() : false;
        size |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
        if (shift >= 56) return Damage();
    }
    if (size > kMaxChunkBytes) return Damage();
    chunk_.resize(size + kSlack);
    // in_ may give less than asked for, so it is called until the body is whole.
    for (std::size_t have = 0; have < size;) {
        const std::size_t read = in_(chunk_.data() + have, size - have);
        if (read == 0) return Damage();
        have += read;
    }

    Cursor body(std::string_view(chunk_).substr(0, size));
    const std::uint64_t groupCount = body.Varint();
    // A group takes three bytes at least.
    if (groupCount > size / 3) return Damage();
    groups_.resize(groupCount);
    std::size_t numbers = 0;
    // Where each group's column lies in its place's three streams.
    struct Slices {
        std::size_t start[3] = {}, size[3] = {};
    };
    std::vector<std::vector<Slices>> slices(groupCount);
    std::vector<std::array<std::size_t, 3>> ends;  // per place, so far
    for (std::size_t g = 0; g < groupCount; ++g) {
        Group& group = groups_[g];
        group.lines = body.Varint();
        const std::uint64_t count = body.Varint();
        // Both factors are bounded before they are multiplied, so the product stays within 2^46
        // and the running sum cannot overflow.
        if (body.Failed() || count > kMaxChunkNumbers || group.lines > kMaxChunkNumbers ||
            (numbers += group.lines * count) > kMaxChunkNumbers)
            return Damage();
        for (std::uint64_t s = 0; s <= count && !body.Failed(); ++s)
            group.shape.push_back(body.Text());
        if (ends.size() < count) ends.resize(count);
        for (std::uint64_t p = 0; p < count && !body.Failed(); ++p) {
            const std::string_view mode = body.Bytes(1);
            const std::uint64_t form = body.Varint();
            // The stored form is one higher than the real one: 18 + 19 * 18 + 1 = 361 is the
            // largest, and 0 becomes -1, forms that vary.
            if (mode.empty() || static_cast<unsigned char>(mode[0]) >= kModeCount ||
                (p < 2 && mode[0] != kFromLineBefore && mode[0] != kAsItStands) ||
                form > kFormBase * (kMaxDigits + 1))
                return Damage();
            Column column;
            column.mode = static_cast<Mode>(mode[0]);
            column.form = static_cast<int>(form) - 1;
            group.columns.push_back(column);
            Slices& slice = slices[g].emplace_back();
            for (int stream = 0; stream < 3; ++stream) {
                // Groups take their bytes of a place in turn: if the first has 40 value bytes and
                // the second 25, the second starts at 40 and the place's text must be 65 long.
                slice.start[stream] = ends[p][static_cast<std::size_t>(stream)];
                slice.size[stream] = body.Varint();
                ends[p][static_cast<std::size_t>(stream)] += slice.size[stream];
            }
        }
        if (body.Failed()) return Damage();
    }
    // ends has grown to the group with the most numbers, and the body must name the same count of
    // places.
    if (body.Varint() != ends.size()) return Damage();
    std::vector<std::array<std::string_view, 3>> streams;
    for (const auto& end : ends) {
        auto& place = streams.emplace_back();
        for (std::size_t stream = 0; stream < 3; ++stream) {
            place[stream] = body.Text();
            if (body.Failed() || place[stream].size() != end[stream]) return Damage();
        }
    }
    // A second pass, since the places' bytes follow the last group header. The views point into
    // chunk_ and hold until the next ReadChunk.
    for (std::size_t g = 0; g < groupCount; ++g) {
        for (std::size_t p = 0; p < groups_[g].columns.size(); ++p) {
            Column& column = groups_[g].columns[p];
            const Slices& slice = slices[g][p];
            column.values = streams[p][0].substr(slice.start[0], slice.size[0]);
            column.forms = streams[p][1].substr(slice.start[1], slice.size[1]);
            column.zeros = streams[p][2].substr(slice.start[2], slice.size[2]);
        }
    }
    return true;
}
