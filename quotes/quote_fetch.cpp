/*
 * Splits the codes into batches the service accepts, fetches them in turn and joins the answers
 * into one result. The loop ends at the first batch without an answer or once the deadline has
 * passed, and lines from earlier batches stay in the result. A stop request returns an empty
 * result instead.
 */
#include "quotes/quote_fetch.h"

#include <algorithm>

#include "common/http_downloader.h"
#include "quotes/quote_list_request.h"
#include "quotes/simulated_market.h"

FetchedQuotes FetchQuotes(HttpDownloader& http, const QuoteService& service,
                          const std::vector<std::string>& codes,
                          std::chrono::milliseconds deadline) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + deadline;
    FetchedQuotes fetched;
    // With no codes both flags are false and the loop below sends nothing.
    fetched.answered = fetched.whole = !codes.empty();
    http.SetReferer(service.referer);
    http.SetDeadline({});
    const std::size_t perRequest = service.MaxCodes();
    std::string answer;
    // With 7 codes and 3 per request, first takes 0, 3 and 6, and std::min cuts the last batch to
    // one code.
    for (std::size_t first = 0; first < codes.size() && fetched.answered; first += perRequest) {
        const std::vector<std::string> batch(
            codes.begin() + static_cast<std::ptrdiff_t>(first),
            codes.begin() +
                static_cast<std::ptrdiff_t>(std::min(codes.size(), first + perRequest)));
        if (deadline.count() > 0) {
            // Rounded up, so 0.4 ms left counts as 1 ms; rounded down it would read as 0 and end
            // the ask early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0) {
                fetched.answered = fetched.whole = false;
                break;
            }
            http.SetDeadline(left);
        }
        http.SetMaxTextSize(QuoteAnswerBound(batch.size()));
        fetched.answered = http.FetchText(service.Request(batch), answer) == HttpDownloader::kDone;
        if (http.StopRequested()) return {};
        fetched.whole = fetched.whole && fetched.answered && http.LastBodyWhole();
        fetched.source = IsLoopbackAddress(service.root)
                             ? PriceSourceOf(http.ResponseHeader(kSimulatorHeader),
                                             http.ResponseHeader(kReplayHeader))
                             : PriceSource{};
        fetched.lines += InFirstServiceForm(service.source, std::move(answer), &fetched.figures);
    }
    return fetched;
}
