/*
 * Records the whole market period by period on a worker thread: each pass asks for every code, and
 * its answers go as one unit into a journal named after the day they belong to. When the market
 * rests or the date changes, the journal is turned into the day's file. The gate decides whether a
 * cycle asks. Journals of earlier days are finished when the worker starts, before its first pass.
 * journalLock_ guards the journal, and dayLock_ keeps the writing of day files one at a time;
 * where both are needed, dayLock_ is taken first.
 */
#include "recording/market_recorder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/china_time.h"
#include "quotes/stock_directory.h"
#include "recording/monitoring_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalEnding = ".journal";

std::string DateText(const std::tm& time) {
    const auto two = [](int value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    return std::to_string(time.tm_year + 1900) + two(time.tm_mon + 1) + two(time.tm_mday);
}

// The day the answers carry: field 30 of the first quote line with a date
// ("YYYY-MM-DD"), as YYYYMMDD; "" when none has one.
std::string DateOfAnswers(const std::vector<JournalBatch>& batches) {
    for (const JournalBatch& batch : batches) {
        std::string_view text = batch.answer;
        while (!text.empty()) {
            // A last line without a line feed runs to the end of the text; the two min calls keep
            // the cut within it.
            const std::size_t end = std::min(text.find('\n'), text.size());
            std::string_view payload = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            const std::size_t quote = payload.find("=\"");
            if (quote == std::string_view::npos) continue;
            payload.remove_prefix(quote + 2);
            // Each step drops one field with its comma. When no comma is left, min picks the last
            // character and the rest goes too, so a short line ends up empty and fails the date
            // test below.
            for (int field = 0; field < 30 && !payload.empty(); ++field)
                payload.remove_prefix(std::min(payload.find(','), payload.size() - 1) + 1);
            const std::string_view date = payload.substr(0, payload.find(','));
            if (date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                std::all_of(date.begin(), date.end(),
                            [](char c) { return c == '-' || (c >= '0' && c <= '9'); }))
                return std::string(date.substr(0, 4)) + std::string(date.substr(5, 2)) +
                       std::string(date.substr(8, 2));
        }
    }
    return {};
}

}  // namespace

MarketRecorderSettings::MarketRecorderSettings()
    : pass(DefaultMarketPassSettings()), dayFile(RecordedDayPath), clock(ChinaTimeNow) {}

MarketRecorder::MarketRecorder(const StockDirectory& directory, MarketRecorderSettings settings,
                               MarketRecorderListener* listener)
    : directory_(directory), settings_(std::move(settings)), listener_(listener) {}

MarketRecorder::~MarketRecorder() {
    Stop();
}

void MarketRecorder::Start() {
    if (thread_.joinable()) return;
    // No worker runs at this point, so the gate can be replaced without a lock; a fresh one asks
    // in its first cycle.
    gate_ = TradingGate();
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void MarketRecorder::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    wake_.notify_all();
    // The worker uses the journal and date_, so both are reset only after it has ended. With date_
    // empty, the first answers after another Start pass through SwitchDay, which can open the
    // journal again.
    thread_.join();
    std::lock_guard lock(journalLock_);
    journal_.Close();
    date_.clear();
}

std::string MarketRecorder::JournalPath(const std::string& date) const {
    return settings_.journalFolder + date + kJournalEnding;
}

void MarketRecorder::Run(std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    FinishEarlierDays();
    // Starting from now makes the first wait end at once.
    Clock::time_point next = Clock::now();
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(waitLock_);
            // The predicate stays false, so a spurious wake-up does not begin a pass early; the
            // wait ends by time or by a stop. It returns false in both cases, hence the second
            // test.
            if (wake_.wait_until(lock, stop, next, [] { return false; }) || stop.stop_requested())
                break;
        }
        // With a period of 60 seconds, a pass begun at 10:00:00 and done at 10:00:20 is followed
        // by one at 10:01:00; one that ends at 10:01:05 is followed at once.
        const Clock::time_point deadline = next + settings_.period;
        if (gate_.ShouldAsk(settings_.clock())) {
            if (!RecordMinute(stop, deadline)) break;
        } else if (unwritten_) {
            // The market has closed: the day's file, from every minute.
            unwritten_ = WriteDay(date_) != RecordedDay::kWritten;
        }
        // A pass that ran over its minute is not made up for.
        next = std::max(deadline, Clock::now());
    }
}

// Returns false only when the journal cannot be opened or appended to, which ends the worker. A
// dropped pass, a silent service and a stop all return true.
bool MarketRecorder::RecordMinute(std::stop_token stop,
                                  std::chrono::steady_clock::time_point deadline) {
    MarketPassSettings pass = settings_.pass;
    // No single request may be given longer than the period the whole pass has.
    pass.requestDeadline = std::min(pass.requestDeadline, settings_.period);
    std::vector<JournalBatch> batches;
    bool everyBatch = true;
    const bool whole =
        RunMarketPass(MarketCodes(*directory_.Content()), pass, stop, [&](MarketBatch& batch) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            everyBatch = everyBatch && batch.answered;
            if (batch.answered)
                batches.push_back(
                    {static_cast<std::uint32_t>(batch.index), std::move(batch.answer)});
            return true;
        });
    // Tested before the drop below, so a pass cut off by Stop is not reported as a dropped minute.
    if (stop.stop_requested()) return true;
    if (!whole || std::chrono::steady_clock::now() > deadline) {
        if (listener_ != nullptr) listener_->MinuteDropped();
        return true;
    }
    if (batches.empty()) return true;  // the service is down: nothing to record
    // A missing batch would change the digest although no figure moved, so only a complete set of
    // answers is passed to the gate.
    if (everyBatch) {
        std::size_t digest = 0;
        for (const JournalBatch& batch : batches)
            digest = digest * 31 + std::hash<std::string>{}(batch.answer);
        gate_.Answered(digest);
    }
    // The date in the answers goes before the clock's: answers fetched on a Saturday that still
    // carry Friday's date belong to Friday.
    std::string date = DateOfAnswers(batches);
    if (date.empty()) date = DateText(settings_.clock());
    return Append(date, batches);
}

bool MarketRecorder::Append(const std::string& date, const std::vector<JournalBatch>& batches) {
    if (date != date_ && !SwitchDay(date)) {
        if (listener_ != nullptr) listener_->RecordingStopped();
        return false;
    }
    int minutes = 0;
    {
        std::lock_guard lock(journalLock_);
        if (!journal_.IsOpen()) return true;  // a finished day
        if (!journal_.Append(batches)) {
            if (listener_ != nullptr) listener_->RecordingStopped();
            return false;
        }
        minutes = journal_.Minutes();
    }
    unwritten_ = true;
    // Called after the lock's block has ended, with the count copied out, so the listener does not
    // hold up the journal.
    if (listener_ != nullptr) listener_->MinuteRecorded(date, minutes);
    return true;
}

// Closes the previous day and opens the journal for date. True with the journal left closed means
// the day is already finished, and Append then records nothing.
bool MarketRecorder::SwitchDay(const std::string& date) {
    // WriteDay takes journalLock_ itself and recognises the open journal by date_, so it has to
    // run before the lock below and before date_ changes.
    const std::string previous = date_;
    if (!previous.empty()) {
        // A new day has begun: the last one is finished.
        const RecordedDay written = WriteDay(previous);
        std::lock_guard lock(journalLock_);
        journal_.Close();
        // After any other result the journal stays on disk, and FinishEarlierDays can try it again
        // at a later start.
        if (written == RecordedDay::kWritten || written == RecordedDay::kEmpty)
            std::remove(JournalPath(previous).c_str());
    }
    std::lock_guard lock(journalLock_);
    date_ = date;
    unwritten_ = false;
    const std::string journal = JournalPath(date);
    std::error_code error;
    // A day file without a journal marks a finished day. If the journal is still there, recording
    // goes on in it.
    if (!fs::exists(journal, error) && fs::exists(settings_.dayFile(date), error)) return true;
    fs::create_directories(settings_.journalFolder, error);
    return journal_.Open(journal);
}

RecordedDay MarketRecorder::WriteDay(const std::string& date) {
    // Held to the end, so two callers cannot write the same day file at once. journalLock_ is held
    // only while the size is taken; the size then fixes how much of the journal is read, whatever
    // is appended meanwhile.
    std::lock_guard dayLock(dayLock_);
    const std::string journal = JournalPath(date);
    std::uint64_t size = 0;
    {
        std::lock_guard lock(journalLock_);
        std::error_code error;
        if (date == date_ && journal_.IsOpen())
            size = journal_.Size();  // the closed minutes, not one being written
        else if (fs::exists(journal, error))
            size = fs::file_size(journal, error);
        else
            return RecordedDay::kEmpty;
    }
    const std::string target = settings_.dayFile(date);
    std::error_code error;
    const fs::path folder = fs::path(target).parent_path();
    if (!folder.empty()) fs::create_directories(folder, error);
    const RecordedDay result = WriteRecordedDay(journal, size, target);
    if (listener_ != nullptr) listener_->DayWritten(date, result);
    return result;
}

void MarketRecorder::FinishEarlierDays() {
    const std::string today = DateText(settings_.clock());
    std::error_code error;
    // The names are gathered first because the loop below removes files from the folder being
    // listed. A missing folder sets error and gives no days.
    std::vector<std::string> days;
    for (fs::directory_iterator it(settings_.journalFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Eight characters of date and eight of ending, as in 20240105.journal. YYYYMMDD texts
        // sort as dates do, so the comparison picks earlier days and leaves today's journal to be
        // continued.
        if (name.size() == 8 + std::string_view(kJournalEnding).size() &&
            name.ends_with(kJournalEnding) && name.substr(0, 8) < today)
            days.push_back(name.substr(0, 8));
    }
    for (const std::string& day : days) {
        const RecordedDay written = WriteDay(day);
        if (written == RecordedDay::kWritten || written == RecordedDay::kEmpty)
            std::remove(JournalPath(day).c_str());
    }
}
