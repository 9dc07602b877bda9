#include "base/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "base/file_io.h"

bool ReplaceFile(const std::string& temporary, const std::string& target) {
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

AtomicFileStream::AtomicFileStream(std::string target) : target_(std::move(target)) {
    // A target its owner made read-only is left as it is (a rename would
    // replace it all the same); an existing target keeps its mode.
    struct stat existing {};
    if (stat(target_.c_str(), &existing) == 0) {
        if ((existing.st_mode & S_IWUSR) == 0 || access(target_.c_str(), W_OK) != 0) return;
        mode_ = existing.st_mode & 07777;
    }
    std::vector<char> name(target_.begin(), target_.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the NUL
    fd_ = mkstemp(name.data());
    if (fd_ >= 0) temporary_ = name.data();
}

AtomicFileStream::~AtomicFileStream() {
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) std::remove(temporary_.c_str());
}

bool AtomicFileStream::Append(std::string_view data) {
    if (fd_ < 0) return false;
    if (WriteAll(fd_, data)) return true;
    close(fd_);
    fd_ = -1;
    return false;
}

bool AtomicFileStream::Commit() {
    if (fd_ < 0) return false;
    // mkstemp makes the file 0600; settings and data files are ordinary files.
    bool ok = fchmod(fd_, static_cast<mode_t>(mode_)) == 0 && fsync(fd_) == 0;
    ok = close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok) return false;
    ok = ReplaceFile(temporary_, target_);
    temporary_.clear();
    return ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    AtomicFileStream file(path);
    return file.Append(content) && file.Commit();
}
