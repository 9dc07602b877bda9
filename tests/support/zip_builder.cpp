/*
 * Builds a ZIP archive in one string, in file order: local header, entry data, central directory
 * record, end record. Craft notes the offset at which each part begins, and the SetLe functions
 * can then overwrite a field at a known distance from it. Numbers are written byte by byte, so the
 * result does not depend on the host's byte order.
 */
#include "tests/support/zip_builder.h"

#include <zlib.h>

void PutLe16(std::string& out, std::uint16_t value) {
    // Low byte first: 0x0314 is appended as 0x14, 0x03.
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}
void PutLe32(std::string& out, std::uint32_t value) {
    PutLe16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    PutLe16(out, static_cast<std::uint16_t>(value >> 16));
}
void SetLe16(std::string& bytes, std::size_t at, std::uint16_t value) {
    std::string field;
    PutLe16(field, value);
    // Overwrites in place, so later offsets stay valid as long as the whole field lies within the
    // string.
    bytes.replace(at, 2, field);
}
void SetLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
    std::string field;
    PutLe32(field, value);
    bytes.replace(at, 4, field);
}

namespace {

std::string RawDeflate(const std::string& data) {
    z_stream stream{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, the form
    // ZIP method 8 holds.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, so the single Z_FINISH call below can complete; the
    // string is then cut to the size really written.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

Crafted Craft(const EntryLayout& layout) {
    // Any method other than 8 is written to the headers as given while the content stays
    // uncompressed.
    const std::string packed = layout.method == 8 ? RawDeflate(layout.content) : layout.content;
    // ZIP's checksum covers the uncompressed content, whichever method is used.
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(layout.content.data()),
                                         static_cast<uInt>(layout.content.size())));
    Crafted c;
    std::string& b = c.bytes;
    c.local = b.size();
    PutLe32(b, 0x04034B50);
    for (const std::uint16_t v :
         {std::uint16_t{20}, std::uint16_t{0}, layout.method, layout.dosTime, layout.dosDate})
        PutLe16(b, v);
    for (const std::uint32_t v : {crc, static_cast<std::uint32_t>(packed.size()),
                                  static_cast<std::uint32_t>(layout.content.size())})
        PutLe32(b, v);
    PutLe16(b, static_cast<std::uint16_t>(layout.name.size()));
    // The local header declares no extra field; layout.extra goes into the central record alone.
    PutLe16(b, 0);
    b += layout.name;
    c.data = b.size();
    b += packed;
    c.central = b.size();
    PutLe32(b, 0x02014B50);
    for (const std::uint16_t v : {layout.madeBy, std::uint16_t{20}, std::uint16_t{0}, layout.method,
                                  layout.dosTime, layout.dosDate})
        PutLe16(b, v);
    for (const std::uint32_t v : {crc, static_cast<std::uint32_t>(packed.size()),
                                  static_cast<std::uint32_t>(layout.content.size())})
        PutLe32(b, v);
    for (const std::size_t v : {layout.name.size(), layout.extra.size(), layout.entryComment.size(),
                                std::size_t{0}, std::size_t{0}})
        PutLe16(b, static_cast<std::uint16_t>(v));
    PutLe32(b, layout.externalAttributes);
    // The central record points back to its local header, here at offset 0.
    PutLe32(b, static_cast<std::uint32_t>(c.local));
    b += layout.name + layout.extra + layout.entryComment;
    c.end = b.size();
    PutLe32(b, 0x06054B50);
    // Two disk numbers of 0, then the entry count on this disk and in total, both 1.
    for (const std::uint16_t v : {0, 0, 1, 1}) PutLe16(b, v);
    // The directory's size is the distance between the two recorded offsets.
    PutLe32(b, static_cast<std::uint32_t>(c.end - c.central));
    PutLe32(b, static_cast<std::uint32_t>(c.central));
    PutLe16(b, static_cast<std::uint16_t>(layout.archiveComment.size()));
    b += layout.archiveComment;
    return c;
}
