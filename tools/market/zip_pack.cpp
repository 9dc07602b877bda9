/*
 * Makes a one-entry ZIP by giving minizip file callbacks that work on a string. ZipOneEntry passes
 * its local MemoryFile as the opaque pointer, OpenMemory hands it back as the stream, and the
 * other callbacks that use the stream cast it again. The archive is complete only after zipClose,
 * which writes the central directory, so the bytes are taken after that call.
 */
#include "tools/market/zip_pack.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace {

// minizip writes through these functions into a string; it seeks back to
// complete an entry's local header, so writes go to a position.
struct MemoryFile {
    std::string bytes;
    // May lie beyond the end after a seek; the next write then fills the gap with zero bytes.
    std::size_t position = 0;
};

voidpf OpenMemory(voidpf opaque, const char*, int) {
    return opaque;
}

uLong ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    // The inner min keeps the subtraction from wrapping when the position is past the end. With 10
    // bytes, position 8 and size 5, two bytes are read.
    const std::size_t count = std::min<std::size_t>(
        size, file->bytes.size() - std::min(file->position, file->bytes.size()));
    std::memcpy(buffer, file->bytes.data() + file->position, count);
    file->position += count;
    return static_cast<uLong>(count);
}

uLong WriteMemory(voidpf, voidpf stream, const void* buffer, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    // The string only grows: a write inside it replaces bytes in place and leaves what follows, as
    // completing the local header requires.
    if (file->position + size > file->bytes.size()) file->bytes.resize(file->position + size);
    std::memcpy(file->bytes.data() + file->position, buffer, size);
    file->position += size;
    return size;
}

long TellMemory(voidpf, voidpf stream) {
    return static_cast<long>(static_cast<MemoryFile*>(stream)->position);
}

long SeekMemory(voidpf, voidpf stream, uLong offset, int origin) {
    auto* file = static_cast<MemoryFile*>(stream);
    // An origin other than CUR or END counts from the start.
    std::size_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = file->position;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = file->bytes.size();
    file->position = base + offset;
    return 0;
}

// Nothing to release, as the string belongs to ZipOneEntry.
int CloseMemory(voidpf, voidpf) {
    return 0;
}
int ErrorMemory(voidpf, voidpf) {
    return 0;
}

}  // namespace

std::string ZipOneEntry(const std::string& entryName, std::string_view content) {
    MemoryFile file;
    zlib_filefunc_def functions{OpenMemory, ReadMemory,  WriteMemory, TellMemory,
                                SeekMemory, CloseMemory, ErrorMemory, &file};
    // The name is only a label, since OpenMemory ignores it.
    zipFile zip = zipOpen2("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (zip == nullptr) return {};
    zip_fileinfo info{};
    // A fixed entry date keeps the archive the same from run to run.
    info.tmz_date.tm_year = 2025;
    // The month stays 0 from the initialiser, which is January here, so entries are dated 2
    // January 2025.
    info.tmz_date.tm_mday = 2;
    // Stops at the first step that fails.
    bool ok =
        zipOpenNewFileInZip(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK &&
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK &&
        zipCloseFileInZip(zip) == ZIP_OK;
    // zipClose stands before "&& ok" so that it runs after a failure too and frees minizip's
    // handle.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok ? file.bytes : std::string();
}
