#pragma once
// zstd (Debian's libzstd), streaming: the bytes of a file, decompressed when
// the file is a zstd stream (it begins with a frame's magic number) and as
// they are otherwise; a compressor that hands its output on piece by piece;
// and single frames in memory, for records that must be readable one by one.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FileBytes {
public:
    FileBytes();
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // False when the file cannot be opened for reading.
    bool Open(const std::string& path);
    // Up to size bytes of the content into buffer; 0 at its end. A compressed
    // file that is cut short or damaged ends where its good part ends.
    std::size_t Read(char* buffer, std::size_t size);
    // The compressed content ended before its frame did, or did not decode.
    bool Damaged() const { return damaged_; }

private:
    struct Decoder;
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    bool FillInput();

    std::unique_ptr<std::FILE, Closer> file_;
    std::unique_ptr<Decoder> decoder_;  // none for a plain file
    std::vector<char> input_;
    std::size_t inputBegin_ = 0, inputEnd_ = 0;
    bool frameOpen_ = false;  // the decoder is inside a frame
    bool damaged_ = false;
};

class ZstdCompressor {
public:
    // out takes the compressed bytes in order; a false from it ends the stream.
    ZstdCompressor(int level, std::function<bool(std::string_view)> out);
    ~ZstdCompressor();
    ZstdCompressor(const ZstdCompressor&) = delete;
    ZstdCompressor& operator=(const ZstdCompressor&) = delete;

    bool Write(std::string_view text);
    // Ends the frame (with its checksum); the stream is whole once this is true.
    bool Finish();

private:
    bool Pump(std::string_view text, bool end);

    struct Context;
    std::unique_ptr<Context> context_;
    std::function<bool(std::string_view)> out_;
    std::vector<char> output_;
    bool failed_ = false;
};

// text as one frame that records its size and checksum.
std::string CompressFrame(std::string_view text, int level);
// The text of frame, a single whole frame as CompressFrame makes it, of at
// most maxSize bytes; false when it is damaged, cut short or larger.
bool DecompressFrame(std::string_view frame, std::size_t maxSize, std::string& text);
