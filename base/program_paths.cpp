/*
 * Chooses the program's folders and creates them. GetProgramFolder tries QUOVIX_HOME, then the
 * executable's folder, then one under the user's data, and passes its choice to MakePath before it
 * may become current. Folders carry a closing "/" throughout, because MakePath creates only what
 * stands before a slash.
 */
#include "base/program_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

// A relative QUOVIX_HOME names a folder under the current folder at its first
// use; it keeps naming that folder once the folder is made current.
std::string AbsoluteHome(const std::string& home) {
    // The first answer for each home is kept for the whole process, under a lock as any thread may
    // ask. Resolving "q" again after the current folder has become "/a/q/" would give "/a/q/q/".
    static std::mutex lock;
    static std::map<std::string, std::string> resolved;
    std::lock_guard guard(lock);
    auto found = resolved.find(home);
    if (found == resolved.end()) {
        std::error_code error;
        const fs::path absolute = fs::absolute(home, error);
        found =
            resolved.emplace(home, WithSlash(error ? home : absolute.lexically_normal().string()))
                .first;
    }
    return found->second;
}

}  // namespace

std::string ExecutableFolder() {
    std::error_code error;
    // On Linux this link names the running binary; when it cannot be read, the current folder
    // stands in.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return WithSlash(fs::current_path(error).string());
    return WithSlash(exe.parent_path().string());
}

std::string GetProgramFolder(bool makeCurrent) {
    std::string folder;
    if (const char* home = std::getenv("QUOVIX_HOME"); home != nullptr && *home != '\0') {
        folder = AbsoluteHome(home);
    } else {
        folder = ExecutableFolder();
        if (access(folder.c_str(), W_OK) != 0) {
            const char* dataHome = std::getenv("XDG_DATA_HOME");
            const char* userHome = std::getenv("HOME");
            // XDG_DATA_HOME counts only when absolute. With HOME=/home/u the folder becomes
            // /home/u/.local/share/quovix/; with neither variable usable, base stays empty and the
            // executable's folder is kept.
            std::string base;
            if (dataHome != nullptr && *dataHome == '/')
                base = WithSlash(dataHome);
            else if (userHome != nullptr && *userHome != '\0')
                base = WithSlash(userHome) + ".local/share/";
            if (!base.empty()) folder = base + "quovix/";
        }
    }
    MakePath(folder);
    if (makeCurrent) {
        std::error_code error;
        fs::current_path(folder, error);
    }
    return folder;
}

int MakePath(const std::string& path) {
    std::string normal;
    normal.reserve(path.size());
    for (const char c : path) {
        const char sep = c == '\\' ? '/' : c;
        if (sep == '/' && !normal.empty() && normal.back() == '/') continue;
        normal.push_back(sep);
    }
    if (normal.empty() || normal.front() != '/') return 1;
    for (std::size_t slash = normal.find('/', 1); slash != std::string::npos;
         slash = normal.find('/', slash + 1)) {
        // Parents come first: "/a/b/c.txt" makes "/a/" and then "/a/b/". The result is ignored, as
        // mkdir also fails for a folder that already exists.
        mkdir(normal.substr(0, slash + 1).c_str(), 0755);
    }
    return 0;
}
