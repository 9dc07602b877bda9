#include "launcher/updater.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/atomic_file.h"
#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "base/program_paths.h"
#include "base/service_settings.h"
#include "common/http_downloader.h"
#include "common/md5.h"
#include "common/zip_reader.h"
#include "launcher/file_install.h"

namespace {

std::string DigestOf(const std::string& path) {
    std::string digest;
    DigestFile(path, digest);
    return digest;
}

}  // namespace

void Updater::Run() {
    // Absolute, so that paths stay right after the folder becomes current.
    folder_ = std::filesystem::absolute(GetProgramFolder()).string();
    MakePath(folder_);
    std::error_code error;
    std::filesystem::current_path(folder_, error);
    view_.SetStatusText(Gbk("启动Quovix....正在检查文件,请等待...."));
    MakePath(folder_ + "data/");
    const std::string page = FetchPage(settings_.server.value_or(ServiceSetting(kUpdateServerKey)));
    if (!page.empty()) UpdateListedFiles(page);
    view_.SetStatusText(Gbk("检查结束,启动程序."));
}

std::string Updater::FetchPage(const std::string& server) {
    if (server.empty()) return {};  // no update server: as when it cannot be reached
    std::string text;
    HttpDownloader downloader(stop_);
    downloader.FetchText(server + "/qvstart/main.asp?Ver=" + std::to_string(kVersion), text);
    // A page taken while the splash was closing is not stored: the next start
    // fetches it whole.
    if (stop_.stop_requested()) return {};
    if (!IsAcceptedPage(text) || !WriteFileAtomically(folder_ + kPagePath, text)) return {};
    // The list is read back from the stored page, as the main program will read it.
    LineReader reader;
    if (reader.Load(folder_ + kPagePath) != 0) return {};
    return reader.Text();
}

void Updater::UpdateListedFiles(const std::string& page) {
    for (const UpdateEntry& entry : ReadUpdateList(page)) {
        if (stop_.stop_requested()) return;
        BringUpToDate(entry);
    }
}

void Updater::BringUpToDate(const UpdateEntry& entry) {
    const std::string target = TargetPathOf(folder_, entry.path);
    // A path chosen by the server may not leave the program folder, nor name
    // the launcher's own temporary files.
    if (target.empty() || target == folder_ + kDownloadPath || target == folder_ + kExtractPath)
        return;
    if (DigestOf(target) == entry.digest) return;

    MakePath(target);
    view_.SetStatusText(Gbk("更新文件:") + entry.path + " ....");

    const std::string download = folder_ + kDownloadPath;
    HttpDownloader downloader(stop_);
    if (downloader.DownloadToPath(entry.address, download, &view_) == 0 &&
        !stop_.stop_requested()) {
        // An archive's entry goes to a name of our own, never next to or over
        // the target, so only checked content ever reaches the target.
        std::string candidate = download;
        if (IsArchiveAddress(entry.address)) {
            candidate = folder_ + kExtractPath;
            if (ExtractFirstEntryTo(download, candidate) != 0) candidate.clear();
        }
        if (!candidate.empty() && DigestOf(candidate) == entry.digest)
            InstallFile(candidate, target);
        std::remove((folder_ + kExtractPath).c_str());
    }
    std::remove(download.c_str());
}

void UpdateWorker::Start() {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) {
        Updater(settings_, listener_, stop).Run();
        if (!stop.stop_requested()) listener_.UpdateFinished();
    });
}

void UpdateWorker::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}
