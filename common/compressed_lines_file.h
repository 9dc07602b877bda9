#pragma once
// A file of lines kept small: packed (PackedLinesWriter) and zstd-compressed
// on the way to the disk, written beside its target and renamed over it by
// Commit (AtomicFileStream). LineSource reads it back.
#include <string>
#include <string_view>

#include "base/atomic_file.h"
#include "common/packed_lines_writer.h"
#include "common/zstd_file.h"

class CompressedLinesFile {
public:
    // zstd's level 3: a whole market's day in a few seconds, about 35 MB.
    static constexpr int kDefaultLevel = 3;

    explicit CompressedLinesFile(std::string target, int level = kDefaultLevel);
    CompressedLinesFile(const CompressedLinesFile&) = delete;
    CompressedLinesFile& operator=(const CompressedLinesFile&) = delete;

    // A line without CR, LF or NUL; false once writing failed.
    bool Add(std::string_view line);
    // True when every line is in the target.
    bool Commit();

private:
    AtomicFileStream file_;
    ZstdCompressor compressor_;
    PackedLinesWriter packer_;
};
