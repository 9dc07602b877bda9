/*
 * Builds the address of one fund-flow page from a fixed template and reads the answer by scanning
 * for quoted records instead of parsing it as a script. Neither function keeps state; what is read
 * goes straight to the directory, record by record.
 */
#include "quotes/main_force_page.h"

#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/text_utils.h"
#include "quotes/stock_directory.h"

namespace {

constexpr std::string_view kPageTemplate =
    "/EM_DataCenter/JS.aspx?type=FF&sty=HFF&st=4&sr=true&p=***PAGE***&ps=***PAGE_S***"
    "&js=var%20eymKlJPK={pages:(pc),date:%22(ud)%22,data:[(x)]}&mkt=1&stat=1&rt=***RT***";

}  // namespace

std::string MainForcePageUrl(const std::string& serviceRoot, int page, int pageSize,
                             long long minutesSinceEpoch) {
    std::string url = serviceRoot + std::string(kPageTemplate);
    // Each marker has its own closing stars, so "***PAGE***" does not match inside "***PAGE_S***"
    // and the replacements may come in either order.
    ReplacePlaceholder(url, "***PAGE_S***", std::to_string(pageSize));
    ReplacePlaceholder(url, "***PAGE***", std::to_string(page));
    ReplacePlaceholder(url, "***RT***", std::to_string(minutesSinceEpoch));
    return url;
}

int ApplyMainForcePage(std::string_view answer, StockDirectory& directory) {
    const std::size_t data = GbkFind(answer, "data:[");
    if (data == std::string_view::npos) return 0;
    int stored = 0;
    FieldList fields;
    // A double quote is never the trail byte of a GBK character, so a plain
    // byte search finds the record bounds even in broken text.
    for (std::size_t open = answer.find('"', data); open != std::string_view::npos;) {
        const std::size_t close = answer.find('"', open + 1);
        // An opening quote without a partner, as in an answer cut short, ends the scan; the
        // records before it stay stored.
        if (close == std::string_view::npos) break;
        const std::string_view record = answer.substr(open + 1, close - open - 1);
        if (!record.empty()) {
            fields.Split(record, ',');
            stored += directory.ApplyMainForceRecord(fields[0], fields[4]);
        }
        // Resumes behind the closing quote; starting at it would take the comma between two
        // records for a record.
        open = answer.find('"', close + 1);
    }
    return stored;
}
