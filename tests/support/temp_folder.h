#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
#include <string>
#include <string_view>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, ending with "/".
    const std::string& Path() const { return path_; }
    // Path of a name inside the folder.
    std::string operator/(std::string_view name) const { return path_ + std::string(name); }

    // Writes bytes to a file inside the folder (sub-folders created) and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // The bytes of a file inside the folder, or "" when it is missing.
    std::string Read(std::string_view name) const;

private:
    std::string path_;
};

// Whole content of any file, or "" when it is missing.
std::string ReadWholeFile(const std::string& path);
