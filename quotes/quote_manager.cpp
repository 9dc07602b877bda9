/*
 * Keeps the followed codes, their minute series and the poll list in step under one lock. Follow
 * claims or shares a slot and queues the code, TakePollRequest hands out the codes to ask for, and
 * Dispatch sorts the answer's lines back into the slots. Detach and RemoveFromPollList each
 * withdraw one kind of interest, then run ReleaseIfUnfollowed before SyncPollEntries, which looks
 * at the slots still held. The private helpers rely on the caller's lock; lock_ is not recursive,
 * so they must not call public methods that take it.
 */
#include "quotes/quote_manager.h"

#include <algorithm>

#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "quotes/stock_code.h"
#include "quotes/watch_entry.h"

QuoteManager::QuoteManager() = default;
QuoteManager::~QuoteManager() = default;

int QuoteManager::FindSlot(const std::string& code) const {
    for (int i = 0; i < kSlotCount; ++i) {
        if (slots_[static_cast<std::size_t>(i)].code == code) return i;
    }
    return -1;
}

bool QuoteManager::Follow(const std::string& code, DetailWindowListener* window) {
    // An empty code would match a free slot.
    if (code.empty()) return false;
    std::lock_guard guard(lock_);
    if (window == nullptr) {
        listed_.insert(code);
        // The list is content with any slot that has the code, even one a window is attached to,
        // so it takes no second one.
        if (FindSlot(code) >= 0) {
            AddToPollList(code);
            return true;
        }
    }
    // A slot whose window is already set is passed over: a second window on the same code goes on
    // to a free slot.
    for (Slot& slot : slots_) {
        if (slot.code == code && slot.window == nullptr) {
            slot.window = window;
            AddToPollList(code);
            if (window != nullptr && slot.series) window->UpdateFromSeries(*slot.series, 1);
            return true;
        }
    }
    const int free = FindSlot("");
    if (free < 0) return false;
    Slot& slot = slots_[static_cast<std::size_t>(free)];
    slot.code = code;
    slot.window = window;
    slot.series = std::make_unique<MinuteSeries>();
    slot.series->EnsureSlots();
    if (window != nullptr) window->UpdateFromSeries(*slot.series, 1);
    AddToPollList(code);
    return true;
}

void QuoteManager::Detach(DetailWindowListener* window) {
    if (window == nullptr) return;
    std::lock_guard guard(lock_);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].window != window) continue;
        slots_[i].window = nullptr;
        // Copied because ReleaseIfUnfollowed may clear the slot's code, which SyncPollEntries
        // still needs afterwards.
        const std::string code = slots_[i].code;
        ReleaseIfUnfollowed(i);
        SyncPollEntries(code);
    }
}

void QuoteManager::ReleaseIfUnfollowed(std::size_t index) {
    Slot& slot = slots_[index];
    if (slot.code.empty() || slot.window != nullptr) return;
    bool shared = false;
    for (std::size_t i = 0; i < slots_.size() && !shared; ++i)
        shared = i != index && slots_[i].code == slot.code;
    // A listed code keeps one slot; a second one would only take room.
    if (listed_.contains(slot.code) && !shared) return;
    slot.code.clear();
    slot.series.reset();
}

// Does nothing for a listed code, whose duplicates are kept. Otherwise the first occurrence
// survives if a slot still has the code, and none does if no slot has it.
void QuoteManager::SyncPollEntries(const std::string& code) {
    if (code.empty() || listed_.contains(code)) return;
    const std::size_t keep = FindSlot(code) >= 0 ? 1 : 0;
    std::vector<std::string> kept;
    int selection = -1;
    std::size_t seen = 0;
    for (int i = 0; i < static_cast<int>(pollList_.size()); ++i) {
        if (pollList_[static_cast<std::size_t>(i)] == code && ++seen > keep) continue;
        // The mark follows its entry to the new index: with A, B, C and C marked (2), dropping A
        // moves the mark to 1. If the marked entry itself is dropped, the mark becomes -1 and the
        // next request asks for the whole list.
        if (i == pollSelection_) selection = static_cast<int>(kept.size());
        kept.push_back(std::move(pollList_[static_cast<std::size_t>(i)]));
    }
    pollList_ = std::move(kept);
    pollSelection_ = selection;
}

DetailWindowListener* QuoteManager::FindDetailWindow(const std::string& entry) const {
    const std::string code = EntryCode(entry);
    std::lock_guard guard(lock_);
    const int index = FindSlot(code);
    return index < 0 ? nullptr : slots_[static_cast<std::size_t>(index)].window;
}

int QuoteManager::Dispatch(const std::string& answer) {
    LineReader reader;
    reader.SetText(answer);
    std::string line;
    int stored = 0;
    // Held for the whole answer, so no slot is freed or reassigned between two of its lines.
    std::lock_guard guard(lock_);
    while (reader.NextRawLine(line) == 0) stored += DispatchLine(line) ? 1 : 0;
    return stored;
}

bool QuoteManager::DispatchLine(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    const std::size_t colon = line.rfind(':');
    if (colon == std::string::npos) return false;
    // The code is the eight characters before the first "=": in "var hq_str_sh600000=" the sign is
    // at 19, so the code is taken from 11 on.
    const std::size_t codeStart = equals > 8 ? equals - 8 : 0;
    const std::string code = line.substr(codeStart, equals - codeStart);
    // A free slot has the empty code, which no line's code is.
    const int index = code.empty() ? -1 : FindSlot(code);
    if (index < 0) return false;
    // The last colon of the line stands before the seconds, so the five characters ahead of it are
    // hour and minute: "10:35:07" gives "10:35".
    const std::size_t minuteStart = colon > 5 ? colon - 5 : 0;
    const std::string minute = ClampToTradingMinute(line.substr(minuteStart, colon - minuteStart));

    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.series) slot.series = std::make_unique<MinuteSeries>();
    slot.series->Store(minute, line);
    if (slot.window != nullptr) slot.window->UpdateFromSeries(*slot.series, 0);
    if (quoteListener_ != nullptr) quoteListener_->OnQuoteStored(code, *slot.series);
    return true;
}

void QuoteManager::SetQuoteListener(QuoteListener* listener) {
    std::lock_guard guard(lock_);
    quoteListener_ = listener;
}

void QuoteManager::ReportPollStatus(const std::string& text) {
    std::lock_guard guard(lock_);
    if (quoteListener_ != nullptr) quoteListener_->OnPollStatus(text);
}

void QuoteManager::ReportPollCycle(const PollCycle& cycle) {
    std::lock_guard guard(lock_);
    if (quoteListener_ != nullptr) quoteListener_->OnPollCycle(cycle);
}

void QuoteManager::ReportPriceSource(const PriceSource& source) {
    std::lock_guard guard(lock_);
    if (quoteListener_ != nullptr) quoteListener_->OnPriceSource(source);
}

std::optional<MinuteSeries> QuoteManager::SeriesOf(const std::string& code) const {
    std::lock_guard guard(lock_);
    const int index = code.empty() ? -1 : FindSlot(code);
    if (index < 0 || !slots_[static_cast<std::size_t>(index)].series) return std::nullopt;
    // Copied while the lock is held, so the caller's series outlives the slot.
    return *slots_[static_cast<std::size_t>(index)].series;
}

void QuoteManager::AppendToPollList(const std::string& code) {
    std::lock_guard guard(lock_);
    listed_.insert(code);
    pollList_.push_back(code);
}

void QuoteManager::AddToPollList(const std::string& code) {
    // A code already in the list is neither marked nor wakes the poll; it waits for its turn in
    // the whole list.
    if (std::find(pollList_.begin(), pollList_.end(), code) != pollList_.end()) return;
    pollList_.push_back(code);
    pollSelection_ = static_cast<int>(pollList_.size()) - 1;
    // Set with lock_ held by the caller, so WaitForWake cannot miss it between testing the flag
    // and going to sleep.
    wake_.store(true);
    wakeSignal_.notify_all();
}

void QuoteManager::RemoveFromPollList(const std::string& code) {
    std::lock_guard guard(lock_);
    // Must come first: both helpers below leave a code alone that listed_ still contains.
    listed_.erase(code);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].code == code) ReleaseIfUnfollowed(i);
    }
    SyncPollEntries(code);
}

std::vector<std::string> QuoteManager::PollList() const {
    std::lock_guard guard(lock_);
    return pollList_;
}

std::string QuoteManager::PollSelection() const {
    std::lock_guard guard(lock_);
    return pollSelection_ >= 0 ? pollList_[static_cast<std::size_t>(pollSelection_)] : "";
}

std::vector<std::string> QuoteManager::TakePollRequest() {
    std::lock_guard guard(lock_);
    std::vector<std::string> codes;
    if (pollSelection_ >= 0) {
        codes.push_back(pollList_[static_cast<std::size_t>(pollSelection_)]);
        // The mark serves one request; the next call returns the whole list unless another code
        // has been marked since.
        pollSelection_ = -1;
    } else {
        codes = pollList_;
    }
    // Filters only the copy, so malformed codes stay in pollList_. The result can be empty, also
    // when the marked code is the malformed one.
    std::erase_if(codes, [](const std::string& code) { return !IsWellFormedStockCode(code); });
    return codes;
}

void QuoteManager::WaitForWake(std::stop_token stop, std::chrono::milliseconds timeout) {
    std::unique_lock guard(lock_);
    // The wait releases lock_ while asleep, so other threads can go on using the table. It returns
    // at once if the flag is already set, and leaves it set: the caller resets it with ClearWake.
    wakeSignal_.wait_for(guard, stop, timeout, [this] { return wake_.load(); });
}

std::string SlotsFullMessage() {
    return Gbk("同时跟踪实时行情的股票已达上限") + std::to_string(QuoteManager::kSlotCount) +
           Gbk("只,请先关闭一些分时窗口或删除一些自选股");
}
