#pragma once
// Reader of ZIP archives as the update server sends them: one archive on one
// disk, entries stored (method 0) or deflated (method 8), no encryption, no
// ZIP64. Every operation throws CZipException on a bad archive; opening a file
// that cannot be opened throws std::system_error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <string>

class CZipException : public std::exception {
public:
    enum Cause : int {
        kGeneric = 1,
        kInflateSystem = 4,   // zlib Z_ERRNO
        kInflateStream = 5,   // Z_STREAM_ERROR
        kInflateData = 6,     // Z_DATA_ERROR
        kInflateMemory = 7,   // Z_MEM_ERROR
        kInflateBuffer = 8,   // Z_BUF_ERROR
        kInflateVersion = 9,  // Z_VERSION_ERROR
        kBadParameter = 10,   // no current entry, or no open entry to read
        kBadArchive = 11,     // missing or inconsistent records, unsupported entry
        kBadCrc = 12,         // an entry read to its end has another CRC-32
    };

    CZipException(int cause, std::string archive);
    // The cause of a negative zlib result (-1 .. -6 give 4 .. 9).
    static CZipException FromZlib(int zlibResult, const std::string& archive);

    int Cause() const { return cause_; }
    const std::string& Archive() const { return archive_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    int cause_;
    std::string archive_;
    std::string message_;
};

// One entry as its central directory header describes it.
struct ZipEntryInfo {
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::time_t modified = 0;  // dosDate and dosTime as local time
    std::uint32_t crc32 = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
    std::uint16_t commentLength = 0;
    std::uint16_t diskStart = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localHeaderOffset = 0;
};

class ZipReader {
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Finds the end-of-central-directory record and makes the first entry current.
    void Open(const std::string& path);
    // Makes the first entry current; an archive of no entries has no current entry.
    void GoToFirstEntry();
    // The current entry's information; each given buffer receives the name,
    // extra field or comment cut to its size, with a NUL when shorter.
    void GetCurrentEntryInfo(ZipEntryInfo& info, char* name = nullptr, std::size_t nameSize = 0,
                             char* extra = nullptr, std::size_t extraSize = 0,
                             char* comment = nullptr, std::size_t commentSize = 0);
    // Prepares the current entry for reading, closing an entry still open.
    void OpenCurrentEntry();
    // Delivers up to length bytes; fewer only at the end of the entry.
    std::size_t ReadCurrentEntry(void* buffer, std::size_t length);
    // Ends reading; checks the CRC-32 when the whole entry was delivered.
    void CloseCurrentEntry();
    // Closes an open entry (unchecked) and the archive file.
    void Close();

    // Closes file, sets its modification time to the entry's and its access
    // time to now, and its permissions from the entry's external attributes.
    static void ApplyEntryTimes(std::FILE* file, const ZipEntryInfo& info);

private:
    struct OpenEntry;

    void ReadExact(std::uint64_t position, void* buffer, std::size_t length) const;
    void ReadCentralHeader();
    void RequireCurrentEntry() const;
    [[noreturn]] void Fail(int cause) const;

    std::string path_;
    int fd_ = -1;
    std::uint16_t entryCount_ = 0;
    std::uint32_t directorySize_ = 0;
    std::uint32_t directoryOffset_ = 0;
    std::uint64_t bytesBefore_ = 0;  // a self-extracting stub before the archive
    bool hasCurrent_ = false;
    std::uint32_t currentPosition_ = 0;  // of the current header within the directory
    ZipEntryInfo current_;
    std::unique_ptr<OpenEntry> entry_;
};

// Extracts the first entry of archive into the archive's own folder under the
// entry's stored name; extractedPath receives the written file's full path.
// A name that is absolute, has a drive or climbs with ".." is refused. 0 on
// success, 1 on any failure (a file already created stays).
int ExtractFirstEntry(const std::string& archive, std::string& extractedPath);

// Extracts the first entry of archive into outputPath, whatever its stored
// name. 0 on success, 1 on any failure.
int ExtractFirstEntryTo(const std::string& archive, const std::string& outputPath);
