#pragma once
// A recorded day's monitoring file, written from its journal as the minute
// library reads it: each stock's minutes together and in order, the stocks in
// the order the passes asked for them (the directory's), packed and
// compressed (CompressedLinesFile), beside the target and renamed over it.
// Lines of codes the service does not know (an empty payload) stay out.
#include <cstdint>
#include <string>

enum class RecordedDay {
    kWritten,      // the file holds every closed minute of the journal
    kEmpty,        // the journal holds no closed minute: nothing was written
    kUnreadable,   // the journal cannot be read
    kCannotWrite,  // the file cannot be written (a full disk); the old one stays
};

// The first journalSize bytes of the journal (what was closed when asked).
RecordedDay WriteRecordedDay(const std::string& journalPath, std::uint64_t journalSize,
                             const std::string& target);
