/*
 * Lines flow from packer to compressor to file. Commit finishes the stages in that order, and a
 * failing stage keeps the file from being committed.
 */
#include "common/compressed_lines_file.h"

CompressedLinesFile::CompressedLinesFile(std::string target, int level)
    : file_(std::move(target)),
      compressor_(level, [this](std::string_view bytes) { return file_.Append(bytes); }),
      packer_([this](std::string_view bytes) { return compressor_.Write(bytes); }) {}

bool CompressedLinesFile::Add(std::string_view line) {
    return packer_.Add(line);
}

bool CompressedLinesFile::Commit() {
    return packer_.Finish() && compressor_.Finish() && file_.Commit();
}
