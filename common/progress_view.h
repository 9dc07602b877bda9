#pragma once
// Where a file download shows its progress: a status text and a bar. The
// launcher's window implements it; the downloader calls it on its own thread,
// so an implementation hands the values over to its GUI thread.
#include <string>

class ProgressView {
public:
    virtual ~ProgressView() = default;
    // GBK text such as "0 / 1234 字节".
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetRange(int total) = 0;
    virtual void SetPosition(int position) = 0;
};
