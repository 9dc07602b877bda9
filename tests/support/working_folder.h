#pragma once
// A fresh working folder for a test: QUOVIX_HOME names it and it is the
// current folder while the object lives; then the previous current folder
// comes back and QUOVIX_HOME is unset.
#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_folder.h"

class WorkingFolder : public TempFolder {
public:
    WorkingFolder() : previous_(std::filesystem::current_path()) {
        setenv("QUOVIX_HOME", Path().c_str(), 1);
        std::filesystem::current_path(Path());
    }
    ~WorkingFolder() {
        std::filesystem::current_path(previous_);
        unsetenv("QUOVIX_HOME");
    }

private:
    std::filesystem::path previous_;
};
