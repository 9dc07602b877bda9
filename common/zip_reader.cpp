/*
 * Reads a ZIP archive by file position and copies or inflates the data of its entries. Open finds
 * the end record, derives the place of the central directory and loads the first entry's header
 * into current_. OpenCurrentEntry compares that with the local header and sets up entry_, which
 * ReadCurrentEntry drains and CloseCurrentEntry checks against the CRC; using them out of this
 * order throws kBadParameter. The two extract functions at the end run the whole path for the
 * first entry and turn exceptions into the result 1.
 */
#include "common/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/gbk_text.h"
#include "common/relative_path.h"

namespace {

constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint64_t kMaxEndRecordSearch = 65535;
constexpr std::size_t kSearchStep = 1024;
constexpr std::size_t kInputBufferSize = 16384;
constexpr std::size_t kCopyChunk = 10240;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t Le32(const std::uint8_t* p) {
    // The casts keep the shifts unsigned: a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The date packs years since 1980, month and day into 7, 4 and 5 bits: 0x5A21 gives 45, 1 and 1,
// so tm_year 125 and tm_mon 0, which is 1 January 2025. Seconds are stored halved. With tm_isdst
// at -1, mktime decides itself whether daylight saving applies.
std::time_t DosToLocalTime(std::uint16_t date, std::uint16_t time) {
    std::tm parts{};
    parts.tm_year = ((date >> 9) & 0x7F) + 80;
    parts.tm_mon = ((date >> 5) & 0x0F) - 1;
    parts.tm_mday = date & 0x1F;
    parts.tm_hour = time >> 11;
    parts.tm_min = (time >> 5) & 0x3F;
    parts.tm_sec = (time & 0x1F) * 2;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// Permissions of an extracted file: the Unix mode bits when the archive was
// made on Unix, otherwise the MS-DOS read-only flag.
mode_t EntryMode(const ZipEntryInfo& info) {
    const int host = info.versionMadeBy >> 8;
    // The upper half holds the Unix mode: attributes of 0x81A40000 give octal 100644, and the mask
    // leaves 0644, dropping the file type, setuid, setgid and sticky bits.
    const mode_t unixMode = info.externalAttributes >> 16;
    if ((host == 3 || host == 19) && unixMode != 0) return unixMode & 0777;
    return (info.externalAttributes & 0x01) != 0 ? 0444 : 0644;
}

// Reads errno, so it has to be called before another call can change it.
[[noreturn]] void ThrowFileError(const std::string& path) {
    throw std::system_error(errno, std::generic_category(), path);
}

}  // namespace

// The message is built from archive_ because the parameter has been moved from by then; this needs
// archive_ to be declared before message_.
CZipException::CZipException(int cause, std::string archive)
    : cause_(cause),
      archive_(std::move(archive)),
      message_("zip error " + std::to_string(cause) + (archive_.empty() ? "" : " in " + archive_)) {
}

CZipException CZipException::FromZlib(int zlibResult, const std::string& archive) {
    // Maps zlib's -1 to -6 onto consecutive causes: Z_ERRNO (-1) gives kInflateSystem and
    // Z_DATA_ERROR (-3) gives kInflateSystem + 2. The inflate causes therefore have to stay
    // consecutive and in zlib's order.
    if (zlibResult <= Z_ERRNO && zlibResult >= Z_VERSION_ERROR)
        return {kInflateSystem - 1 - zlibResult, archive};
    return {kGeneric, archive};
}

// State of the entry being read. Stored entries use the stream's next_in and avail_in too, as a
// plain cursor into input, while inflating records whether there is a zlib state to release.
struct ZipReader::OpenEntry {
    std::vector<std::uint8_t> input = std::vector<std::uint8_t>(kInputBufferSize);
    z_stream stream{};
    bool inflating = false;
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    std::uint32_t compressedLeft = 0;
    std::uint32_t uncompressedLeft = 0;
    std::uint16_t method = 0;
    // Where the next refill reads in the archive; it runs ahead of the bytes consumed by what is
    // still waiting in input.
    std::uint64_t filePosition = 0;

    ~OpenEntry() {
        if (inflating) inflateEnd(&stream);
    }
};

ZipReader::ZipReader() = default;

ZipReader::~ZipReader() {
    Close();
}

void ZipReader::Fail(int cause) const {
    throw CZipException(cause, path_);
}

// Loops because pread may return fewer bytes than asked or be interrupted by a signal. The
// position is passed in each time, so no file offset is shared between the callers.
void ZipReader::ReadExact(std::uint64_t position, void* buffer, std::size_t length) const {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    while (length > 0) {
        const ssize_t got = pread(fd_, bytes, length, static_cast<off_t>(position));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail(CZipException::kGeneric);
        if (got == 0) Fail(CZipException::kBadArchive);  // a record points past the end
        bytes += got;
        position += static_cast<std::uint64_t>(got);
        length -= static_cast<std::size_t>(got);
    }
}

// A throw after the file is opened leaves fd_ set; the next Close or the destructor releases it.
void ZipReader::Open(const std::string& path) {
    Close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) ThrowFileError(path);
    struct stat status {};
    if (fstat(fd_, &status) != 0) ThrowFileError(path);
    const auto size = static_cast<std::uint64_t>(status.st_size);

    // Search backwards in windows of 1028 bytes stepping back 1024, so a
    // signature across two windows is still seen.
    const std::uint64_t maxBack = std::min(size, kMaxEndRecordSearch);
    std::uint8_t window[kSearchStep + 4];
    std::uint64_t recordPosition = 0;
    bool found = false;
    // For a file of 5000 bytes the first window covers 3972 to 5000 and the second 2948 to 3976,
    // four bytes shared. A file of four bytes or fewer skips the loop and is refused as a bad
    // archive.
    for (std::uint64_t back = 4; !found && back < maxBack;) {
        back = std::min(back + kSearchStep, maxBack);
        const std::uint64_t readPosition = size - back;
        const auto readSize =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof window, back));
        ReadExact(readPosition, window, readSize);
        // Runs from the last place where four bytes fit down to 0, so the signature nearest the
        // end of the file wins. The loop condition makes back at least 5 here, so readSize - 3
        // cannot wrap below zero.
        for (std::size_t i = readSize - 3; i-- > 0;) {
            if (Le32(window + i) == kEndRecordSignature) {
                recordPosition = readPosition + i;
                found = true;
                break;
            }
        }
    }
    if (!found) Fail(CZipException::kBadArchive);

    std::uint8_t record[kEndRecordSize];
    ReadExact(recordPosition, record, sizeof record);
    const std::uint16_t thisDisk = Le16(record + 4);
    const std::uint16_t directoryDisk = Le16(record + 6);
    const std::uint16_t entriesOnDisk = Le16(record + 8);
    entryCount_ = Le16(record + 10);
    directorySize_ = Le32(record + 12);
    directoryOffset_ = Le32(record + 16);
    const std::uint64_t directoryEnd = std::uint64_t{directoryOffset_} + directorySize_;
    // Archives split over several disks are refused, and the directory has to end at or before the
    // end record, which also keeps the subtraction below from wrapping.
    if (thisDisk != 0 || directoryDisk != 0 || entriesOnDisk != entryCount_ ||
        recordPosition < directoryEnd) {
        Fail(CZipException::kBadArchive);
    }
    // Data put in front of the archive shifts its stated offsets. With the directory at 1000, 200
    // bytes long, and the end record found at 1700, 500 bytes come before, and that is added to
    // each offset taken from the archive.
    bytesBefore_ = recordPosition - directoryEnd;
    GoToFirstEntry();
}

void ZipReader::GoToFirstEntry() {
    if (fd_ < 0) Fail(CZipException::kBadParameter);
    currentPosition_ = 0;
    // Cleared before the header is read, so an empty archive or a bad header leaves no current
    // entry and later entry calls throw kBadParameter.
    hasCurrent_ = false;
    if (entryCount_ == 0) return;
    ReadCentralHeader();
    hasCurrent_ = true;
}

void ZipReader::ReadCentralHeader() {
    std::uint8_t header[kCentralHeaderSize];
    ReadExact(bytesBefore_ + directoryOffset_ + currentPosition_, header, sizeof header);
    if (Le32(header) != kCentralHeaderSignature) Fail(CZipException::kBadArchive);
    // Filled aside and stored at the end, so a failed read or a wrong signature leaves current_ as
    // it was.
    ZipEntryInfo info;
    info.versionMadeBy = Le16(header + 4);
    info.versionNeeded = Le16(header + 6);
    info.flags = Le16(header + 8);
    info.method = Le16(header + 10);
    info.dosTime = Le16(header + 12);
    info.dosDate = Le16(header + 14);
    info.modified = DosToLocalTime(info.dosDate, info.dosTime);
    info.crc32 = Le32(header + 16);
    info.compressedSize = Le32(header + 20);
    info.uncompressedSize = Le32(header + 24);
    info.nameLength = Le16(header + 28);
    info.extraLength = Le16(header + 30);
    info.commentLength = Le16(header + 32);
    info.diskStart = Le16(header + 34);
    info.internalAttributes = Le16(header + 36);
    info.externalAttributes = Le32(header + 38);
    info.localHeaderOffset = Le32(header + 42);
    current_ = info;
}

void ZipReader::RequireCurrentEntry() const {
    if (fd_ < 0 || !hasCurrent_) Fail(CZipException::kBadParameter);
}

void ZipReader::GetCurrentEntryInfo(ZipEntryInfo& info, char* name, std::size_t nameSize,
                                    char* extra, std::size_t extraSize, char* comment,
                                    std::size_t commentSize) {
    RequireCurrentEntry();
    info = current_;
    std::uint64_t position =
        bytesBefore_ + directoryOffset_ + currentPosition_ + kCentralHeaderSize;
    // Name, extra field and comment lie one after another behind the fixed header, so position
    // advances by the full length even when a field is skipped or cut short. The terminator is
    // written only when there is room: a 10-byte name ends with one in a buffer of 11, not in a
    // buffer of 10.
    const auto copyField = [&](char* buffer, std::size_t size, std::size_t length) {
        if (buffer != nullptr && size > 0) {
            ReadExact(position, buffer, std::min(size, length));
            if (length < size) buffer[length] = '\0';
        }
        position += length;
    };
    copyField(name, nameSize, current_.nameLength);
    copyField(extra, extraSize, current_.extraLength);
    copyField(comment, commentSize, current_.commentLength);
}

void ZipReader::OpenCurrentEntry() {
    RequireCurrentEntry();
    // An entry still open is dropped without its CRC check, and entry_ is set again only once
    // everything below has succeeded.
    entry_.reset();
    if ((current_.flags & kFlagEncrypted) != 0) Fail(CZipException::kBadArchive);
    if (current_.method != kMethodStored && current_.method != kMethodDeflated)
        Fail(CZipException::kBadArchive);

    const std::uint64_t localPosition = bytesBefore_ + current_.localHeaderOffset;
    std::uint8_t local[kLocalHeaderSize];
    ReadExact(localPosition, local, sizeof local);
    const std::uint16_t localFlags = Le16(local + 6);
    // With this flag the CRC and sizes are written after the data and the local header need not
    // hold them, so the comparison leaves them out and the central directory's values are used.
    const bool sizesFollowData = ((localFlags | current_.flags) & kFlagDataDescriptor) != 0;
    const bool matches = Le32(local) == kLocalHeaderSignature &&
                         Le16(local + 8) == current_.method &&
                         (sizesFollowData || (Le32(local + 14) == current_.crc32 &&
                                              Le32(local + 18) == current_.compressedSize &&
                                              Le32(local + 22) == current_.uncompressedSize)) &&
                         Le16(local + 26) == current_.nameLength;
    if (!matches) Fail(CZipException::kBadArchive);

    auto entry = std::make_unique<OpenEntry>();
    entry->compressedLeft = current_.compressedSize;
    entry->uncompressedLeft = current_.uncompressedSize;
    entry->method = current_.method;
    // Uses the local header's own extra length, which may differ from the central one. With the
    // local header at 0, a name of 8 and an extra field of 28 bytes, the data starts at 66.
    entry->filePosition = localPosition + kLocalHeaderSize + Le16(local + 26) + Le16(local + 28);
    if (entry->method == kMethodDeflated) {
        // Negative window bits select raw deflate, as ZIP data carries no zlib header or trailer.
        const int result = inflateInit2(&entry->stream, -MAX_WBITS);
        if (result != Z_OK) throw CZipException::FromZlib(result, path_);
        entry->inflating = true;
    }
    entry_ = std::move(entry);
}

// Fills the buffer unless the entry ends first, so a result shorter than length means the end. An
// entry of 25000 bytes read in chunks of 10240 gives 10240, 10240 and 4520; one of 20480 gives two
// full chunks and then 0.
std::size_t ZipReader::ReadCurrentEntry(void* buffer, std::size_t length) {
    if (!entry_) Fail(CZipException::kBadParameter);
    OpenEntry& entry = *entry_;
    length = std::min<std::size_t>(length, entry.uncompressedLeft);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t delivered = 0;
    bool streamEnded = false;
    while (delivered < length && !streamEnded) {
        // Refills only once the buffer is used up, and never beyond the entry's compressed size,
        // so bytes of the next record are not taken for data.
        if (entry.stream.avail_in == 0 && entry.compressedLeft > 0) {
            const auto refill = static_cast<std::size_t>(
                std::min<std::uint32_t>(kInputBufferSize, entry.compressedLeft));
            ReadExact(entry.filePosition, entry.input.data(), refill);
            entry.filePosition += refill;
            entry.compressedLeft -= static_cast<std::uint32_t>(refill);
            entry.stream.next_in = entry.input.data();
            entry.stream.avail_in = static_cast<uInt>(refill);
        }
        std::size_t produced = 0;
        if (entry.method == kMethodStored) {
            if (entry.stream.avail_in == 0)
                Fail(CZipException::kBadArchive);  // data ends before its size
            produced = std::min<std::size_t>(entry.stream.avail_in, length - delivered);
            std::memcpy(out + delivered, entry.stream.next_in, produced);
            entry.stream.next_in += produced;
            entry.stream.avail_in -= static_cast<uInt>(produced);
        } else {
            entry.stream.next_out = out + delivered;
            entry.stream.avail_out = static_cast<uInt>(length - delivered);
            const int result = inflate(&entry.stream, Z_SYNC_FLUSH);
            // Also ends the loop for a cut stream: with no input left and no output made, inflate
            // returns Z_BUF_ERROR, which is negative.
            if (result < 0) throw CZipException::FromZlib(result, path_);
            produced = length - delivered - entry.stream.avail_out;
            // A request for a preset dictionary counts as an end too; bytes still owed then fail
            // the check after the loop.
            streamEnded = result == Z_STREAM_END || result == Z_NEED_DICT;
        }
        // The CRC runs over the uncompressed bytes in the order they are delivered, so it is
        // complete once uncompressedLeft reaches 0.
        entry.crc = static_cast<std::uint32_t>(
            crc32(entry.crc, out + delivered, static_cast<uInt>(produced)));
        entry.uncompressedLeft -= static_cast<std::uint32_t>(produced);
        delivered += produced;
    }
    // A deflate stream that ends before the size its header states.
    if (streamEnded && entry.uncompressedLeft > 0) Fail(CZipException::kBadArchive);
    return delivered;
}

void ZipReader::CloseCurrentEntry() {
    if (!entry_) Fail(CZipException::kBadParameter);
    // The CRC covers just the bytes read so far, so it is compared only when the entry was read to
    // its end. The entry is released first and is closed even when the check throws.
    const bool whole = entry_->uncompressedLeft == 0;
    const std::uint32_t crc = entry_->crc;
    entry_.reset();
    if (whole && crc != current_.crc32) Fail(CZipException::kBadCrc);
}

// May be called repeatedly or with nothing open; Open and the destructor both rely on that.
void ZipReader::Close() {
    entry_.reset();
    hasCurrent_ = false;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Takes over file and closes it whether or not the flush succeeds, so the caller must not use it
// afterwards.
void ZipReader::ApplyEntryTimes(std::FILE* file, const ZipEntryInfo& info) {
    const int fd = fileno(file);
    // Flushed before the time is set, since data written out later by fclose would change the
    // modification time again.
    const bool flushed = std::fflush(file) == 0;
    if (flushed) {
        // The access time becomes now and the modification time the entry's.
        const timespec times[2] = {{0, UTIME_NOW}, {info.modified, 0}};
        futimens(fd, times);
        fchmod(fd, EntryMode(info));
    }
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed)
        throw std::system_error(EIO, std::generic_category(), "cannot write extracted file");
}

namespace {

// Writes the current entry of zip to outputPath with the entry's time; the
// file ends up readable and writable whatever the archive said.
void ExtractCurrentEntry(ZipReader& zip, const ZipEntryInfo& info, const std::string& outputPath) {
    std::FILE* output = std::fopen(outputPath.c_str(), "wb");
    if (output == nullptr) ThrowFileError(outputPath);
    try {
        zip.OpenCurrentEntry();
        std::vector<char> chunk(kCopyChunk);
        std::size_t got = 0;
        do {
            got = zip.ReadCurrentEntry(chunk.data(), chunk.size());
            if (std::fwrite(chunk.data(), 1, got, output) != got) ThrowFileError(outputPath);
        } while (got == chunk.size());
    } catch (...) {
        std::fclose(output);
        throw;
    }
    // Stands outside the try block because it closes output itself, and the handler above would
    // close it a second time.
    ZipReader::ApplyEntryTimes(output, info);
    // The CRC is compared here, so a mismatch is thrown when the output has already been written
    // and closed.
    zip.CloseCurrentEntry();
    struct stat status {};
    if (stat(outputPath.c_str(), &status) != 0) ThrowFileError(outputPath);
    // Overrides the mode set from the archive but keeps its execute bits: 0444 becomes 0644 and
    // 0555 becomes 0755.
    chmod(outputPath.c_str(), 0644 | (status.st_mode & 0111));
}

}  // namespace

int ExtractFirstEntry(const std::string& archive, std::string& extractedPath) {
    try {
        ZipReader zip;
        zip.Open(archive);
        zip.GoToFirstEntry();
        ZipEntryInfo info;
        zip.GetCurrentEntryInfo(info);
        // The first call yields the name's length, the second fetches the name; the extra byte
        // leaves room for the terminator.
        std::vector<char> nameBuffer(info.nameLength + 1u);
        zip.GetCurrentEntryInfo(info, nameBuffer.data(), nameBuffer.size());
        std::string name(nameBuffer.data());
        // Converted before the path check, so that the check sees the same text that is used as
        // the path.
        if ((info.flags & kFlagUtf8Name) == 0) name = GbkToUtf8(name);
        if (!IsSafeRelativePath(name)) return 1;  // an entry name is outside input
        const std::filesystem::path folder = std::filesystem::absolute(archive).parent_path();
        // The file goes into the archive's own folder. The path is set before extraction and so
        // stays set when that fails.
        extractedPath = (folder / name).string();
        ExtractCurrentEntry(zip, info, extractedPath);
        return 0;
    } catch (...) {
        return 1;
    }
}

// The entry's own name plays no part here: the data goes to outputPath as given. An archive
// without entries ends as 1, because GetCurrentEntryInfo throws.
int ExtractFirstEntryTo(const std::string& archive, const std::string& outputPath) {
    try {
        ZipReader zip;
        zip.Open(archive);
        zip.GoToFirstEntry();
        ZipEntryInfo info;
        zip.GetCurrentEntryInfo(info);
        ExtractCurrentEntry(zip, info, outputPath);
        return 0;
    } catch (...) {
        return 1;
    }
}
