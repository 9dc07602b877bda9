/*
 * Hides the differences between the two quote services: where each is reached, how many codes a
 * request takes and how its answer reads. QuoteServiceOf builds the description from the settings,
 * Request turns codes into an address, and InFirstServiceForm rewrites the answer so that later
 * readers such as QuoteLineDate meet one line format.
 */
#include "quotes/quote_service.h"

#include "base/gbk_text.h"
#include "base/service_settings.h"
#include "quotes/quote_fields.h"
#include "quotes/quote_line_writer.h"
#include "quotes/quote_list_request.h"
#include "quotes/tencent_quote.h"

namespace {

// Other programs send up to 800 codes to the first service; the hall sends 200.
constexpr std::size_t kSinaCodesPerRequest = 800;

}  // namespace

std::string QuoteSourceName(QuoteSource source) {
    return Gbk(source == QuoteSource::kSina ? "新浪" : "腾讯");
}

std::string QuoteSourceText(QuoteSource source) {
    return Gbk("行情源:") + QuoteSourceName(source);
}

std::size_t QuoteService::MaxCodes() const {
    return source == QuoteSource::kSina ? kSinaCodesPerRequest : kTencentCodesPerRequest;
}

// For the second service just the first address is used, so callers keep to MaxCodes. Without any
// address the result is a query with an empty list.
std::string QuoteService::Request(const std::vector<std::string>& codes) const {
    if (source == QuoteSource::kSina) return QuoteListRequest(root, codes);
    const std::vector<std::string> urls = TencentQuoteRequests(root, codes);
    return urls.empty() ? root + "/q=" : urls.front();
}

QuoteService QuoteServiceOf(QuoteSource source) {
    QuoteService service;
    service.source = source;
    if (source == QuoteSource::kSina) {
        service.root = ServiceSetting(kQuoteServiceKey);
        service.referer = ServiceSetting(kQuoteRefererKey);
    } else {
        // Turning the take-over off is a setting of its own, so an empty
        // value means the public service, not none.
        service.root = ServiceSetting(kQuoteFallbackKey);
        if (service.root.empty()) service.root = DefaultServiceSetting(kQuoteFallbackKey);
    }
    return service;
}

// Figures are appended without clearing, so one vector can gather several answers; for the first
// service it is left untouched.
std::string InFirstServiceForm(QuoteSource source, std::string answer,
                               std::vector<ServiceFigures>* figures) {
    if (source == QuoteSource::kSina) return answer;
    std::string lines;
    lines.reserve(answer.size());
    ForEachTencentQuote(answer, [&](const StockQuote& quote, const QuoteExtras& extras) {
        WriteQuoteLine(quote, extras.date, lines);
        lines += '\n';
        if (figures != nullptr)
            figures->push_back({quote.code, extras.limitUp, extras.limitDown, extras.volumeRatio,
                                extras.turnover});
    });
    return lines;
}

// The result is a view into line and is valid as long as that text. Fields count from 0, so 30 are
// skipped to reach the date.
std::string_view QuoteLineDate(std::string_view line) {
    constexpr int kDateField = 30;
    const std::size_t first = line.find('"');
    if (first == std::string_view::npos) return {};
    const std::size_t second = line.find('"', first + 1);
    if (second == std::string_view::npos) return {};
    // The text between the quotation marks: in x="ab,c" they stand at 2 and 7, giving 4 characters
    // from position 3.
    QuoteFields fields(line.substr(first + 1, second - first - 1), ',');
    fields.Skip(kDateField);
    return fields.HasMore() ? fields.Text() : std::string_view();
}
