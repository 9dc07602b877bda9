// StockDirectory loads data/gpid.dat, a file that comes from the update server.
#include "quotes/stock_directory.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StockDirectory directory;
    const int count = directory.Load(WriteScratchFile(AsText(data, size)));
    // Load's return value must agree with Count(), because it bounds the EntryAt loop below.
    if (count != directory.Count() || directory.Industries().count > IndustryList::kCapacity)
        __builtin_trap();
    for (int i = 0; i < count; ++i) {
        const DirectoryEntry& entry = directory.EntryAt(i);
        // A code that was loaded must lead back to some entry, though with duplicate codes it need
        // not be this one.
        if (directory.Find(entry.code) == nullptr) __builtin_trap();
        directory.ApplyMainForceRecord(entry.shortCode, "1");
        directory.MainForceNet(entry);
    }
    return 0;
}
