/*
 * Reads plain and zstd files through one interface and compresses text to zstd. Open fills an
 * input window and picks the path by the first four bytes; Read then copies from the window or
 * runs it through the decoder, refilling it when it is used up. Write and Finish share Pump, which
 * passes each piece of output on as it is made. Failures stick: reading stays at its end until the
 * next Open, and a failed compressor refuses further work.
 */
#include "common/zstd_file.h"

#include <zstd.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kInputSize = std::size_t{1} << 20;
constexpr unsigned char kFrameMagic[] = {0x28, 0xB5, 0x2F, 0xFD};

}  // namespace

struct FileBytes::Decoder {
    Decoder() : stream(ZSTD_createDStream()) {}
    ~Decoder() { ZSTD_freeDStream(stream); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ZSTD_DStream* stream;
};

FileBytes::FileBytes() = default;
FileBytes::~FileBytes() = default;

bool FileBytes::Open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "rb"));
    decoder_.reset();
    input_.assign(kInputSize, '\0');
    inputBegin_ = inputEnd_ = 0;
    frameOpen_ = damaged_ = false;
    if (file_ == nullptr) return false;
    // The first bytes tell a compressed file from a plain one.
    while (inputEnd_ < sizeof kFrameMagic && FillInput()) {
    }
    // A file shorter than four bytes, an empty one included, counts as plain. The bytes examined
    // stay in the window, so Read still delivers them.
    if (inputEnd_ >= sizeof kFrameMagic &&
        std::memcmp(input_.data(), kFrameMagic, sizeof kFrameMagic) == 0) {
        decoder_ = std::make_unique<Decoder>();
        // Open still returns true here; the mark makes Read return 0 and Damaged report it.
        if (decoder_->stream == nullptr) damaged_ = true;
    }
    return true;
}

// Appends to the window, starting again at its front once everything in it is consumed. Read calls
// it only with an empty window, so false there means the file's end or a read error, not a full
// window.
bool FileBytes::FillInput() {
    if (inputBegin_ == inputEnd_) inputBegin_ = inputEnd_ = 0;
    if (inputEnd_ == input_.size()) return false;
    const std::size_t read =
        std::fread(input_.data() + inputEnd_, 1, input_.size() - inputEnd_, file_.get());
    inputEnd_ += read;
    return read > 0;
}

std::size_t FileBytes::Read(char* buffer, std::size_t size) {
    if (file_ == nullptr || damaged_ || size == 0) return 0;
    if (decoder_ == nullptr) {
        if (inputBegin_ == inputEnd_ && !FillInput()) return 0;
        const std::size_t taken = std::min(size, inputEnd_ - inputBegin_);
        std::memcpy(buffer, input_.data() + inputBegin_, taken);
        inputBegin_ += taken;
        return taken;
    }
    ZSTD_outBuffer out{buffer, size, 0};
    // A call may take input, such as a frame header, without giving output yet. Looping on keeps 0
    // free to mean the end.
    while (out.pos == 0) {
        if (inputBegin_ == inputEnd_ && !FillInput()) {
            // The file ended: inside a frame it was cut short.
            damaged_ = frameOpen_;
            return 0;
        }
        ZSTD_inBuffer in{input_.data() + inputBegin_, inputEnd_ - inputBegin_, 0};
        const std::size_t result = ZSTD_decompressStream(decoder_->stream, &out, &in);
        inputBegin_ += in.pos;
        if (ZSTD_isError(result)) {
            damaged_ = true;
            return out.pos;
        }
        // zstd returns 0 once a frame is fully decoded and flushed. The file may end there, or the
        // same decoder goes on with a following frame.
        frameOpen_ = result != 0;
    }
    return out.pos;
}

struct ZstdCompressor::Context {
    Context() : stream(ZSTD_createCCtx()) {}
    ~Context() { ZSTD_freeCCtx(stream); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ZSTD_CCtx* stream;
};

ZstdCompressor::ZstdCompressor(int level, std::function<bool(std::string_view)> out)
    : context_(std::make_unique<Context>()), out_(std::move(out)), output_(ZSTD_CStreamOutSize()) {
    failed_ =
        context_->stream == nullptr ||
        ZSTD_isError(ZSTD_CCtx_setParameter(context_->stream, ZSTD_c_compressionLevel, level)) ||
        ZSTD_isError(ZSTD_CCtx_setParameter(context_->stream, ZSTD_c_checksumFlag, 1));
}

ZstdCompressor::~ZstdCompressor() = default;

bool ZstdCompressor::Pump(std::string_view text, bool end) {
    if (failed_) return false;
    ZSTD_inBuffer in{text.data(), text.size(), 0};
    while (true) {
        ZSTD_outBuffer out{output_.data(), output_.size(), 0};
        const std::size_t left =
            ZSTD_compressStream2(context_->stream, &out, &in, end ? ZSTD_e_end : ZSTD_e_continue);
        if (ZSTD_isError(left) || (out.pos > 0 && !out_({output_.data(), out.pos}))) {
            failed_ = true;
            return false;
        }
        // Ending goes on until zstd has nothing left to flush, writing only until the input is
        // taken. zstd may hold that input back, so a true Write does not mean its bytes have
        // reached out_.
        if (end ? left == 0 : in.pos == in.size) return true;
    }
}

bool ZstdCompressor::Write(std::string_view text) {
    return Pump(text, false);
}

bool ZstdCompressor::Finish() {
    return Pump({}, true);
}

std::string CompressFrame(std::string_view text, int level) {
    std::string frame(ZSTD_compressBound(text.size()), '\0');
    ZSTD_CCtx* context = ZSTD_createCCtx();
    if (context == nullptr) return {};
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    const std::size_t size =
        ZSTD_compress2(context, frame.data(), frame.size(), text.data(), text.size());
    ZSTD_freeCCtx(context);
    frame.resize(ZSTD_isError(size) ? 0 : size);
    // The bound made room for text that does not compress; a kept frame
    // should not keep that room.
    frame.shrink_to_fit();
    return frame;
}

bool DecompressFrame(std::string_view frame, std::size_t maxSize, std::string& text) {
    text.clear();
    // A cut frame gives an error code and trailing bytes a smaller size, so both fail: a 100-byte
    // frame followed by 5 more bytes gives 100 against 105.
    if (ZSTD_findFrameCompressedSize(frame.data(), frame.size()) != frame.size()) return false;
    const unsigned long long size = ZSTD_getFrameContentSize(frame.data(), frame.size());
    // Checked before the resize, so a header that claims a huge size costs no memory.
    if (size == ZSTD_CONTENTSIZE_UNKNOWN || size == ZSTD_CONTENTSIZE_ERROR || size > maxSize)
        return false;
    text.resize(static_cast<std::size_t>(size));
    const std::size_t made = ZSTD_decompress(text.data(), text.size(), frame.data(), frame.size());
    if (ZSTD_isError(made) || made != text.size()) {
        text.clear();
        return false;
    }
    return true;
}
