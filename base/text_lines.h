#pragma once
// The lines of a whole text as views into it, without a copy: any run of CR
// and LF ends a line, as LineReader cuts them, so no empty line comes out.
#include <cstring>
#include <string_view>

template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
    const char* at = text.data();
    const char* const end = at + text.size();
    // Most answers end their lines with LF alone: one look for a CR spares a
    // look in every line.
    const bool anyCr = std::memchr(at, '\r', text.size()) != nullptr;
    while (at < end) {
        const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* const lineEnd = lf != nullptr ? static_cast<const char*>(lf) : end;
        // A CR inside the span ends a line too.
        for (const char* piece = at; piece < lineEnd;) {
            const void* cr =
                anyCr ? std::memchr(piece, '\r', static_cast<std::size_t>(lineEnd - piece))
                      : nullptr;
            const char* const pieceEnd = cr != nullptr ? static_cast<const char*>(cr) : lineEnd;
            if (pieceEnd > piece)
                onLine(std::string_view(piece, static_cast<std::size_t>(pieceEnd - piece)));
            piece = pieceEnd + 1;
        }
        at = lineEnd + 1;
    }
}
