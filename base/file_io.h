#pragma once
// Whole writes to a file descriptor, retried after a signal or a short write.
#include <string_view>

// True when every byte of data was written.
bool WriteAll(int fd, std::string_view data);
