#include "analysis/table_import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "base/atomic_file.h"
#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "base/program_paths.h"
#include "base/text_utils.h"
#include "common/md5.h"
#include "common/update_list.h"

namespace {

// "a\t\t\tb" becomes "a\t\tb": each pair of TABs, from the left, gives one.
std::string OneTabForTwo(const std::string& line) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t pair; (pair = line.find("\t\t", start)) != std::string::npos; start = pair + 2)
        out.append(line, start, pair + 1 - start);
    out.append(line, start);
    return out;
}

// A file marked read-only, or one this user may not write. Missing is not
// read-only. The mode counts even for root, who may write anything.
bool IsReadOnly(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

// The whole file, byte for byte; false when it cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

}  // namespace

std::string TablePath(const std::string& folder, const std::string& date) {
    return folder + "thsdata/Table_" + date + ".txt";
}

bool ParseTableRow(const std::string& line, DirectoryEntry& row) {
    FieldList f;
    f.Split(OneTabForTwo(line), '\t');
    if (!f[0].starts_with("SZ") && !f[0].starts_with("SH")) return false;
    row.code = f[0];
    row.shortCode = SixDigits(f[0]);
    row.name = f[1];
    row.industry = f[7];
    const int columns[6] = {3, 4, 6, 8, 9, 10};
    for (int i = 0; i < 6; ++i) row.values[i] = ParseDouble(f[columns[i]]);
    return true;
}

std::vector<DirectoryEntry> ReadTableRows(const std::string& path) {
    return ReadRecords<DirectoryEntry>(path, ParseTableRow);
}

Screening ScreenTableRows(const std::vector<DirectoryEntry>& rows, const std::string& date) {
    Screening screening;
    for (const DirectoryEntry& row : rows) {
        if (screening.picks.size() >= kScreeningLimit) break;
        // values: fields 3, 4, 6, 8, 9, 10.
        const double f3 = row.values[0], f6 = row.values[2], f9 = row.values[4],
                     f10 = row.values[5];
        if (f10 < f9 && f3 < 25 && f6 > 2 && !row.shortCode.starts_with('3') &&
            !GbkContains(row.name, "ST"))
            screening.picks.push_back(
                {row.shortCode, row.name + " " + row.shortCode + " " + date, row.shortCode});
    }
    return screening;
}

std::string DirectoryFileText(const std::vector<DirectoryEntry>& rows) {
    std::string text;
    for (const DirectoryEntry& row : rows)
        text += row.code + "\t" + row.name + "\t" + row.industry + "\t\r\n";
    return text;
}

TableImportPlan PlanTableImport(const std::string& tablePath, const std::string& directoryPath) {
    TableImportPlan plan;
    plan.rows = ReadTableRows(tablePath);
    // Counted as the program counts them when it loads the file.
    plan.currentStocks = StockDirectory().Load(directoryPath);
    return plan;
}

std::string DirectoryBackupPath(const std::string& directoryPath) {
    return directoryPath + ".bak";
}

TableImport ImportTable(const std::vector<DirectoryEntry>& rows, const std::string& directoryPath) {
    // An empty or missing table must not wipe the directory the program reads.
    if (rows.empty()) return TableImport::kNoRows;
    // A rename would replace a file that its owner made read-only.
    if (IsReadOnly(directoryPath)) return TableImport::kReadOnly;
    MakePath(directoryPath);
    std::string previous;
    if (ReadBytes(directoryPath, previous) &&
        !WriteFileAtomically(DirectoryBackupPath(directoryPath), previous))
        return TableImport::kCannotWrite;
    return WriteFileAtomically(directoryPath, DirectoryFileText(rows)) ? TableImport::kDone
                                                                       : TableImport::kCannotWrite;
}

bool UpdateListReplaces(const std::string& folder, const std::string& relativePath) {
    LineReader page;
    if (page.Load(folder + kSettingsPagePath) != 0) return false;
    const std::string target = folder + relativePath;
    std::string digest;
    DigestFile(target, digest);
    for (const UpdateEntry& entry : ReadUpdateList(page.Text()))
        if (TargetPathOf(folder, entry.path) == target && entry.digest != digest) return true;
    return false;
}
