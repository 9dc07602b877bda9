#pragma once
// Files are written whole beside their target and renamed over it, so a crash
// or a full disk leaves the previous file intact.
#include <string>
#include <string_view>

// Writes content to path through a temporary file in the same folder.
// Returns true when the new content is in place; on failure the target is
// untouched and no temporary file is left behind. A read-only target is not
// written (false); an existing target keeps its permission bits, a new one
// gets 0644.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// Moves an already written temporary file over target (same folder); false
// (and the temporary removed) on failure.
bool ReplaceFile(const std::string& temporary, const std::string& target);

// A file too large to hold in memory, written piece by piece beside its
// target and renamed over it by Commit, with WriteFileAtomically's rules; a
// stream dropped without Commit leaves the target as it was and no
// temporary behind.
class AtomicFileStream {
public:
    explicit AtomicFileStream(std::string target);
    ~AtomicFileStream();
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    // False once anything failed (the target cannot be written, the disk is full).
    bool Append(std::string_view data);
    bool Commit();

private:
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    unsigned mode_ = 0644;
};
