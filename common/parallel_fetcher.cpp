/*
 * Fetches a list of addresses on the calling thread, several at a time through one curl multi
 * handle, and hands over the answers in the order of the list. Each round of FetchAll fills idle
 * slots with Start, lets curl work, takes ended or stalled transfers back with Finish, delivers
 * what is next in order and then sleeps until something happens. The handles are made on the first
 * call and kept for later ones, so that connections can be used again.
 */
#include "common/parallel_fetcher.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/http_transfer.h"

namespace {

// How often the loop looks at the clock when nothing arrives; a stop request
// wakes it at once.
constexpr int kPollMilliseconds = 100;

}  // namespace

// One place for a running transfer, used for one address after another. busy says that easy is
// currently attached to the multi handle.
struct ParallelFetcher::Slot {
    CURL* easy = curl_easy_init();
    std::optional<HttpTransfer> transfer;
    std::string text;
    bool tooLong = false;
    std::size_t index = 0;
    bool busy = false;

    ~Slot() {
        if (easy != nullptr) curl_easy_cleanup(easy);
    }
};

struct ParallelFetcher::Answer {
    int result = HttpDownloader::kDone;
    std::string text;
};

struct ParallelFetcher::Handles {
    CURLM* multi = nullptr;
    curl_slist* headers = NoCacheHeaders();
    // Held by pointer because the transfer's callback keeps the slot's address, which must not
    // move.
    std::vector<std::unique_ptr<Slot>> slots;

    // The order matters: transfers leave the multi handle first, then the easy handles go, then
    // the multi handle, and last the header list that the easy handles refer to.
    ~Handles() {
        for (const auto& slot : slots)
            if (slot->busy) curl_multi_remove_handle(multi, slot->easy);
        slots.clear();
        if (multi != nullptr) curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }
};

// At least one slot is needed, or FetchAll would wait forever without starting anything.
ParallelFetcher::ParallelFetcher(std::stop_token stop, int inFlight)
    : stop_(std::move(stop)),
      inFlight_(inFlight < 1 ? 1 : inFlight),
      limits_(HttpDownloader::DefaultLimits()) {}

ParallelFetcher::~ParallelFetcher() = default;

void ParallelFetcher::Start(Slot& slot, std::size_t index, const std::string& url) {
    slot.index = index;
    slot.text.clear();
    slot.tooLong = false;
    slot.transfer.emplace(HttpTransfer{kHttpTextBlockSize, limits_.textConnect, limits_.textStall,
                                       nullptr, [this, &slot](std::string_view block) {
                                           return AppendTextBlock(
                                               slot.text, block, limits_.maxTextSize, slot.tooLong);
                                       }});
    ConfigureTransfer(slot.easy, url, referer_, handles_->headers, *slot.transfer);
    slot.transfer->StartClock(deadline_);
    // busy stays false when curl refuses the handle; FetchAll looks at that to end the request at
    // once.
    slot.busy = curl_multi_add_handle(handles_->multi, slot.easy) == CURLM_OK;
}

ParallelFetcher::Answer ParallelFetcher::Finish(Slot& slot) {
    if (slot.busy) curl_multi_remove_handle(handles_->multi, slot.easy);
    slot.busy = false;
    long connects = 0;
    // Counts the new connections of this transfer, 0 when it ran over one already open.
    if (curl_easy_getinfo(slot.easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK)
        connectionsOpened_ += connects;
    Answer answer;
    // Tested first, so a text that is too long is reported as such even though its transfer
    // opened. The swap gives the memory back, which clear would not.
    if (slot.tooLong) {
        answer.result = HttpDownloader::kOutOfMemory;
        std::string().swap(slot.text);
    } else if (!slot.transfer->opened) {
        answer.result = HttpDownloader::kUrlNotOpened;
        slot.text.clear();
    } else {
        // A transfer that opened counts as kDone with the text that arrived, also when it was
        // ended for stalling.
        answer.text = std::move(slot.text);
    }
    return answer;
}

bool ParallelFetcher::FetchAll(const std::vector<std::string>& urls,
                               const AnswerHandler& onAnswer) {
    if (stop_.stop_requested()) return false;
    // Built aside and moved into handles_ only when complete, so a failed attempt is released and
    // the next call tries again.
    if (!handles_) {
        InitCurlOnce();
        auto handles = std::make_unique<Handles>();
        handles->multi = curl_multi_init();
        bool ready = handles->multi != nullptr;
        for (int i = 0; ready && i < inFlight_; ++i) {
            handles->slots.push_back(std::make_unique<Slot>());
            ready = handles->slots.back()->easy != nullptr;
        }
        if (ready) {
            // A long, because curl_multi_setopt is variadic and reads these options as long.
            const long limit = inFlight_;
            curl_multi_setopt(handles->multi, CURLMOPT_MAX_HOST_CONNECTIONS, limit);
            curl_multi_setopt(handles->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, limit);
            curl_multi_setopt(handles->multi, CURLMOPT_MAXCONNECTS, limit);
            handles_ = std::move(handles);
        }
    }
    if (!handles_) {
        // Without handles each address still gets its answer, in order, until the handler says
        // stop.
        for (std::size_t i = 0; i < urls.size(); ++i) {
            std::string nothing;
            if (!onAnswer(i, HttpDownloader::kCannotOpen, nothing)) return false;
        }
        return true;
    }

    CURLM* multi = handles_->multi;
    // Runs on the thread that requests the stop; curl_multi_wakeup may be called from there and
    // ends the poll early.
    std::stop_callback wake(stop_, [multi] { curl_multi_wakeup(multi); });
    // Answers that came before those of earlier addresses wait here.
    std::vector<std::optional<Answer>> finished(urls.size());
    // next is the address to start, delivered the one to hand over; the answers between them are
    // still running or waiting in finished.
    std::size_t next = 0, delivered = 0;
    // Detaches what is still running but keeps the slots, so that a later FetchAll can use them.
    const auto abandon = [&] {
        for (const auto& slot : handles_->slots) {
            if (slot->busy) curl_multi_remove_handle(multi, slot->easy);
            slot->busy = false;
        }
        return false;
    };
    while (delivered < urls.size()) {
        if (stop_.stop_requested()) return abandon();
        for (const auto& slot : handles_->slots) {
            if (slot->busy || next >= urls.size()) continue;
            Start(*slot, next, urls[next]);
            // A request the multi handle refused ends at once, not opened.
            if (!slot->busy) finished[next] = Finish(*slot);
            ++next;
        }
        int running = 0;
        const bool performed = curl_multi_perform(multi, &running) == CURLM_OK;
        int waiting = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &waiting)) {
            if (message->msg != CURLMSG_DONE) continue;
            for (const auto& slot : handles_->slots)
                if (slot->busy && slot->easy == message->easy_handle)
                    finished[slot->index] = Finish(*slot);
        }
        int wait = kPollMilliseconds;
        for (const auto& slot : handles_->slots) {
            if (!slot->busy) continue;
            const int left = slot->transfer->WaitMilliseconds(kPollMilliseconds);
            // A failed perform ends the running transfers too, since they could not make progress.
            // For the others the shortest time left sets the sleep: 80 and 30 give 30 ms.
            if (!performed || slot->transfer->Stalled() || left == 0)
                finished[slot->index] = Finish(*slot);
            else
                wait = std::min(wait, left);
        }
        // If answers 1 and 2 are in while 0 still runs, both wait; once 0 arrives, all three go
        // out in this one loop.
        while (delivered < urls.size() && finished[delivered]) {
            const bool goOn =
                onAnswer(delivered, finished[delivered]->result, finished[delivered]->text);
            // Frees the text right after its delivery, so a long list does not keep it to the end.
            finished[delivered].reset();
            ++delivered;
            if (!goOn) return abandon();
        }
        if (delivered < urls.size()) curl_multi_poll(multi, nullptr, 0, wait, nullptr);
    }
    return true;
}
