#pragma once
// Where the program lives and where it keeps its files.
#include <string>

// Folder of the running executable, ending with "/".
std::string ExecutableFolder();

// The working folder (data, watchlist, settings), ending with "/": QUOVIX_HOME
// when set; otherwise the executable's folder when it is writable; otherwise
// $XDG_DATA_HOME/quovix (default ~/.local/share/quovix), created on demand.
// With makeCurrent the process's current folder is set to it.
std::string GetProgramFolder(bool makeCurrent = false);

// Creates every folder named by an absolute path up to its last "/" ("\" is
// accepted too; doubled separators count once); the part after the last
// separator is a file name. 0, or 1 for a relative path (nothing is created).
// Folders that cannot be created are ignored.
int MakePath(const std::string& path);
