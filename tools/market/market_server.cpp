/*
 * Serves the simulated services over HTTP on the local machine. A request is logged and perhaps
 * delayed, matched to a route, and passed to Deliver, which takes the current fault and either
 * plays it or has the route's maker build the answer. Live quotes, minutes and single-stock flows
 * are read through View, which shows the recorded day in a replay; the fund-flow list, the klines
 * and the charts are taken from the model. Bind has to come before Run, and Stop is called from
 * another thread while Run blocks. Handlers that wait do so through WaitForStop, so that a stop
 * reaches them.
 */
#include "tools/market/market_server.h"

#include <charconv>
#include <memory>
#include <thread>

#include "common/md5.h"
#include "tools/market/chart_picture.h"
#include "tools/market/money_flow.h"
#include "tools/market/public_klines.h"
#include "tools/market/public_minutes.h"
#include "tools/market/public_money_flow.h"
#include "tools/market/quote_lines.h"
#include "tools/market/replay_day.h"
#include "tools/market/tencent_lines.h"
#include "tools/market/zip_pack.h"

namespace {

constexpr const char* kQuoteType = "application/javascript; charset=GB18030";
constexpr const char* kJsonType = "application/json; charset=utf-8";

std::string ErrorPage(int status) {
    const char* reason = status == 400   ? "Bad Request"
                         : status == 403 ? "Forbidden"
                         : status == 404 ? "Not Found"
                         : status == 503 ? "Service Unavailable"
                                         : "Internal Server Error";
    const std::string text = std::to_string(status) + ' ' + reason;
    return "<html><head><title>" + text + "</title></head><body><h1>" + text +
           "</h1></body></html>\r\n";
}

// Falls back when the parameter is missing, does not begin with a number or does not fit an int.
// std::stoi stops at the first character that is not a digit, so "50x" gives 50.
int IntParam(const httplib::Request& request, const char* name, int fallback) {
    if (!request.has_param(name)) return fallback;
    const std::string value = request.get_param_value(name);
    try {
        return std::stoi(value);
    } catch (const std::exception&) {
        return fallback;
    }
}

// ok tells whether the file could be opened, which sets an empty file apart from one that is not
// there.
std::string ReadWhole(const std::string& path, bool& ok) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ok = file != nullptr;
    std::string bytes;
    if (!ok) return bytes;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

}  // namespace

// Prepares the answers and routes without opening a port. A null replay means the model's market;
// otherwise the replay is kept by pointer and must outlive the server. The archive is packed from
// directory_, so that member has to be declared, and with it initialised, before
// directoryArchive_.
MarketServer::MarketServer(const MarketOptions& options, const PriceModel& model,
                           const ReplayDay* replay)
    : options_(options),
      model_(model),
      replay_(replay),
      clock_(ClockOf(options)),
      directory_(replay != nullptr ? DirectoryText(replay->Stocks())
                                   : DirectoryText(model.Universe())),
      directoryArchive_(ZipOneEntry("gpid.dat", directory_)),
      fundFlow_(model) {
    // A connection holds a thread while it is kept alive or its answer waits
    // (latency, silent, drip): other clients must not queue behind it.
    server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // Default headers, so the makers need not add them; the replay header carries the recorded
    // day's date.
    httplib::Headers marks{{kSimulatorHeader, "1"}};
    if (replay_ != nullptr) marks.emplace(kReplayHeader, replay_->Date());
    server_.set_default_headers(marks);
    // Runs before routing, so paths that no route matches and the control request are logged and
    // delayed too. Unhandled lets the routing go on.
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        log_.Write(request.target, request.get_header_value("Referer"));
        if (options_.latency.count() > 0) WaitForStop(options_.latency);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Paths that no service answers get a page, like a web server's.
    server_.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            // The library calls this for statuses from 400 up. Pages that a maker or a fault has
            // already filled in, whether as text or through a content provider, are left as they
            // are.
            if (!response.body.empty() || response.content_provider_)
                return httplib::Server::HandlerResponse::Unhandled;
            response.set_content(ErrorPage(response.status), "text/html");
            return httplib::Server::HandlerResponse::Handled;
        }));

    // What the pattern captures comes to the maker as request.matches. The pattern is held against
    // the path without its query, so parameters are read by name instead.
    Route(R"(/list=(.*))", [this](const auto& request) { return QuoteList(request); });
    Route(R"(/q=(.*))", [this](const auto& request) { return TencentQuotes(request); });
    Route("/EM_DataCenter/JS.aspx", [this](const auto& request) { return FundFlow(request); });
    Route(R"(/hq/minute/([A-Za-z0-9_]+))",
          [this](const auto& request) { return MinuteHistory(request); });
    Route(R"(/moneyflow/([0-9]{6})\.html)",
          [this](const auto& request) { return MoneyFlowPage(request); });
    Route("/appstock/app/minute/query",
          [this](const auto& request) { return TencentMinutes(request); });
    Route("/api/qt/stock/trends2/get",
          [this](const auto& request) { return EastMoneyTrends(request); });
    Route("/api/qt/stock/get", [this](const auto& request) { return EastMoneyFlow(request); });
    Route(R"(/quotes_service/api/json_v2\.php/MoneyFlow\.ssi_ssfx_flzjtj)",
          [this](const auto& request) { return SinaFlow(request); });
    Route("/api/qt/stock/kline/get",
          [this](const auto& request) { return EastMoneyKlines(request); });
    Route("/appstock/app/fqkline/get",
          [this](const auto& request) { return TencentKlines(request); });
    Route(R"(/cn/api/json_v2\.php/CN_MarketDataService\.getKLineData)",
          [this](const auto& request) { return SinaKlines(request); });
    Route(R"(/newchart/(min|daily|weekly|monthly)/n/([A-Za-z0-9_]*)\.gif)",
          [this](const auto& request) { return Chart(request); });
    Route("/qvstart/main.asp", [this](const auto& request) { return Settings(request); });
    Route(R"(/update/gpid\.(zip|kz1))",
          [this](const auto& request) { return DirectoryArchive(request); });
    Route(R"(/update/file/([0-9]+))", [this](const auto& request) { return Published(request); });
    // Registered without Route, so it does not pass through Deliver: a fault on every path cannot
    // block the request that would lift it, and that request does not use up a count.
    server_.Get("/_control/fault",
                [this](const httplib::Request& request, httplib::Response& response) {
                    const Answer answer = ControlFault(request);
                    response.status = answer.status;
                    response.set_content(answer.body, answer.contentType);
                });
    if (options_.fault) {
        // count keeps its default of -1, so a fault from the command line lasts until the control
        // request replaces it.
        Fault fault;
        fault.kind = *options_.fault;
        fault.pathPrefix = options_.faultPath;
        faults_.Set(fault);
    }
}

// Returns the port in use or -1. The log is opened first, so a log that fails leaves no port
// taken.
int MarketServer::Bind() {
    if (!options_.logPath.empty() && !log_.Open(options_.logPath)) return -1;
    if (options_.port == 0)
        port_ = server_.bind_to_any_port("127.0.0.1");
    else
        port_ = server_.bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
    return port_;
}

// Blocks until the server stops. If Stop has already been called it returns without listening.
void MarketServer::Run() {
    if (!stopping_) server_.listen_after_bind();
}

void MarketServer::Stop() {
    {
        // The flag is atomic, yet it is set under the lock: a waiter that has just found it false
        // but does not sleep yet would otherwise miss the notify.
        std::lock_guard lock(stopLock_);
        stopping_ = true;
    }
    // Handlers asleep in a silent, dripping or delayed answer wake here. Without that Run could
    // not return, since the library joins its worker threads on the way out.
    stopSignal_.notify_all();
    // A stop that comes while Run is still starting waits for it to listen.
    for (int i = 0; i < 200 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait above ends after 200 turns of 5 ms, about a second, because Run may never listen
    // when the flag was set before it looked.
    server_.stop();
}

// True when the server is stopping, false when the time ran out. The flag is tested before
// sleeping, so a call made after Stop returns at once.
bool MarketServer::WaitForStop(std::chrono::milliseconds duration) {
    std::unique_lock lock(stopLock_);
    return stopSignal_.wait_for(lock, duration, [this] { return stopping_.load(); });
}

// The maker is moved into the handler, which keeps it for as long as the route exists.
void MarketServer::Route(const std::string& pattern, AnswerMaker maker) {
    server_.Get(pattern, [this, maker = std::move(maker)](const httplib::Request& request,
                                                          httplib::Response& response) {
        Deliver(request, response, maker);
    });
}

void MarketServer::Deliver(const httplib::Request& request, httplib::Response& response,
                           const AnswerMaker& maker) {
    // Taken once for each request, as taking counts the fault down. The path has no query in it,
    // so a prefix can only match what stands before the "?".
    const Fault fault = faults_.Take(request.path);
    switch (fault.kind) {
        case FaultKind::kNotFound:
        // The faults that return inside this switch do not run the maker, so they work the same on
        // every route.
        case FaultKind::kServerError:
            response.status = fault.kind == FaultKind::kNotFound ? 404 : 500;
            response.set_content(ErrorPage(response.status), "text/html");
            return;
        case FaultKind::kEmpty:
            response.set_content("", "text/html");
            return;
        case FaultKind::kGarbage:
            // Seeded by the market's clock: a clock that stands still gives the same garbage again
            // and again.
            response.set_content(GarbageText(4096, static_cast<std::uint64_t>(clock_.Now())),
                                 "text/plain");
            return;
        case FaultKind::kSilent:
            // Nothing is sent until Stop, however many hours pass. Each such request holds one of
            // the 64 worker threads meanwhile.
            while (!WaitForStop(std::chrono::hours(1))) {
            }
            response.status = 503;
            response.set_content(ErrorPage(503), "text/html");
            return;
        case FaultKind::kEndless:
            // Sent in chunks because there is no length to announce. The offset is the seed, so
            // the chunks of one answer differ while two requests get the same stream. The provider
            // returns false, which ends the answer, on a stop or when the client is gone.
            response.set_chunked_content_provider(
                "text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
                    const std::string chunk = GarbageText(16384, offset);
                    return !stopping_ && sink.write(chunk.data(), chunk.size());
                });
            return;
        // These need the real answer: none sends it whole, the other two change how it is
        // delivered.
        case FaultKind::kNone:
        case FaultKind::kDrip:
        case FaultKind::kCut:
            break;
    }
    Answer answer = maker(request);
    response.status = answer.status;
    if (fault.kind == FaultKind::kNone) {
        response.set_content(std::move(answer.body), answer.contentType);
        return;
    }
    // The provider runs after Deliver has returned, when answer is gone, so it shares ownership of
    // the body.
    auto body = std::make_shared<std::string>(std::move(answer.body));
    if (fault.kind == FaultKind::kDrip) {
        response.set_content_provider(
            body->size(), answer.contentType,
            [this, body, fault](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // The first piece goes out at once and the later ones wait first: at 1 byte a
                // second, 100 bytes take 99 seconds. A stop during the wait breaks the answer off.
                if (offset > 0 && WaitForStop(fault.dripInterval)) return false;
                // At least one byte, so the offset always advances, and no more than what is left.
                const std::size_t piece =
                    std::min(length, static_cast<std::size_t>(std::max(1, fault.dripBytes)));
                return sink.write(body->data() + offset, piece);
            });
        return;
    }
    // Cut: the full length is promised, half of it is sent, then the connection closes.
    response.set_content_provider(body->size(), answer.contentType,
                                  [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      // Of 1001 bytes 500 are sent; the next call comes with
                                      // offset 500 and returns false, which closes the connection
                                      // short of the promised length. A body of one byte has no
                                      // half to send and fails at once.
                                      const std::size_t half = body->size() / 2;
                                      if (offset > 0 || half == 0) return false;
                                      return sink.write(body->data(), half);
                                  });
}

// A new view for each request, with the clock read once, so the figures within one answer belong
// to the same moment.
std::unique_ptr<MarketView> MarketServer::View() const {
    if (replay_ != nullptr) return std::make_unique<ReplayView>(*replay_, model_, clock_.Now());
    return std::make_unique<ModelView>(model_, Now());
}

MarketServer::Answer MarketServer::QuoteList(const httplib::Request& request) const {
    // Any Referer will do, as its value is not looked at.
    if (options_.requireReferer && request.get_header_value("Referer").empty())
        return {403, "text/html", "Kinsoku jikou desu!"};
    // The unnamed view lives until the return expression is finished, so the answer can be built
    // from it.
    return {200, kQuoteType, QuoteListAnswer(*View(), request.matches[1].str())};
}

MarketServer::Answer MarketServer::TencentQuotes(const httplib::Request& request) const {
    return {200, "text/html; charset=GBK", TencentQuoteAnswer(*View(), request.matches[1].str())};
}

// Not const like most of the makers, because the list keeps its rows between requests.
MarketServer::Answer MarketServer::FundFlow(const httplib::Request& request) {
    FundFlowRequest flow;
    flow.page = IntParam(request, "p", 1);
    flow.pageSize = IntParam(request, "ps", 50);
    flow.sortField = IntParam(request, "st", 4);
    const std::string order = request.get_param_value("sr");
    // Descending for "true", "-1" or no value; another text, such as "1", sorts upwards.
    flow.descending = order.empty() || order == "true" || order == "-1";
    flow.script = RawQueryValue(request.target, "js");
    return {200, "application/javascript; charset=GBK", fundFlow_.Answer(Now(), flow)};
}

MarketServer::Answer MarketServer::MinuteHistory(const httplib::Request& request) const {
    // Held in a variable because the lookup and the lines have to come from the same view.
    const std::unique_ptr<MarketView> view = View();
    const StockInfo* stock = view->Find(request.matches[1].str());
    if (stock == nullptr) return {404, "text/html", ErrorPage(404)};
    return {200, kQuoteType, view->MinuteLines(*stock)};
}

MarketServer::Answer MarketServer::MoneyFlowPage(const httplib::Request& request) const {
    std::string code = request.get_param_value("code");
    const std::string six = request.matches[1].str();
    // Without a code parameter the market follows from the first digit: 600000 becomes sh600000
    // and 000001 becomes sz000001. The route lets through exactly six digits, so there is a first
    // one.
    if (code.empty()) code = (six[0] == '6' ? "sh" : "sz") + six;
    const std::unique_ptr<MarketView> view = View();
    const StockInfo* stock = view->Find(code);
    // An index has no money-flow page and gets the same 404 as an unknown code.
    if (stock == nullptr || stock->index) return {404, "text/html", ErrorPage(404)};
    const MarketQuote quote = view->Quote(*stock);
    const bool utf8 = options_.utf8MoneyFlow;
    // The same flag picks the charset in the header and the encoding of the page, so the two
    // cannot disagree. The leading :: calls the free function; the bare name would find this
    // method.
    return {200, utf8 ? "text/html; charset=utf-8" : "text/html; charset=gbk",
            ::MoneyFlowPage(quote, FlowOf(quote, view->Ordinal()), utf8)};
}

MarketServer::Answer MarketServer::TencentMinutes(const httplib::Request& request) const {
    return {200, kJsonType, TencentMinuteAnswer(*View(), request.get_param_value("code"))};
}

MarketServer::Answer MarketServer::EastMoneyTrends(const httplib::Request& request) const {
    return {200, kJsonType, EastMoneyTrendsAnswer(*View(), request.get_param_value("secid"))};
}

MarketServer::Answer MarketServer::EastMoneyFlow(const httplib::Request& request) const {
    return {200, kJsonType,
            EastMoneyFlowAnswer(*View(), request.get_param_value("secid"),
                                request.get_param_value("fields"))};
}

MarketServer::Answer MarketServer::SinaFlow(const httplib::Request& request) const {
    return {200, kJsonType, SinaFlowAnswer(*View(), request.get_param_value("daima"))};
}

MarketServer::Answer MarketServer::EastMoneyKlines(const httplib::Request& request) const {
    // Filled by position, so the order has to follow the fields of KlineQuery. A missing lmt is
    // passed on as 0.
    const KlineQuery query{request.get_param_value("secid"), request.get_param_value("klt"),
                           request.get_param_value("fqt"), request.get_param_value("beg"),
                           IntParam(request, "lmt", 0)};
    return {200, kJsonType, EastMoneyKlineAnswer(model_, query, Now())};
}

MarketServer::Answer MarketServer::TencentKlines(const httplib::Request& request) const {
    // The stock, the period and the rest come packed in one parameter, which TencentQueryOf takes
    // apart.
    return {200, kJsonType,
            TencentKlineAnswer(model_, TencentQueryOf(request.get_param_value("param")), Now())};
}

MarketServer::Answer MarketServer::SinaKlines(const httplib::Request& request) const {
    // This service has no parameters for the two middle fields, so they are left blank to keep the
    // limit in its place.
    const KlineQuery query{request.get_param_value("symbol"), request.get_param_value("scale"), "",
                           "", IntParam(request, "datalen", 0)};
    return {200, "application/json; charset=utf-8", SinaKlineAnswer(model_, query, Now())};
}

MarketServer::Answer MarketServer::Chart(const httplib::Request& request) const {
    const StockInfo* stock = model_.Universe().Find(request.matches[2].str());
    const auto kind = ChartKindNamed(request.matches[1].str());
    // The route also accepts a chart name without a code, so the lookup has to settle whether
    // there is such a stock.
    if (stock == nullptr || !kind) return {404, "text/html", ErrorPage(404)};
    std::string gif = DrawChart(model_, *stock, Now(), *kind).EncodeGif();
    if (gif.empty()) return {500, "text/html", ErrorPage(500)};
    return {200, "image/gif", std::move(gif)};
}

MarketServer::Answer MarketServer::Settings(const httplib::Request&) const {
    // The digest is that of the unpacked directory, though the link leads to the archive.
    std::vector<UpdateEntry> entries{
        {Md5::HexOf(directory_), "data/gpid.dat", Base() + "/update/gpid.zip"}};
    // The link carries the file's place in the options, not in entries. If the second of three
    // files cannot be read it is left out, and the third still is /update/file/2, which is where
    // Published looks for it.
    for (std::size_t i = 0; i < options_.published.size(); ++i) {
        std::string digest;
        // Worked out anew for each request, so a file changed while the server runs is announced
        // with its new digest.
        if (DigestFile(options_.published[i].path, digest) == 0)
            entries.push_back({digest, options_.published[i].target,
                               Base() + "/update/file/" + std::to_string(i)});
    }
    return {200, "text/html; charset=gb2312", SettingsPage(Base(), entries)};
}

MarketServer::Answer MarketServer::DirectoryArchive(const httplib::Request&) const {
    // The zip and kz1 paths both get these same bytes, packed once in the constructor.
    return {200, "application/zip", directoryArchive_};
}

MarketServer::Answer MarketServer::Published(const httplib::Request& request) const {
    const std::string number = request.matches[1].str();
    std::size_t index = 0;
    // The route allows digits only but not how many; a number too large for the index sets an
    // error and ends in a 404.
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), index);
    bool ok = parsed.ec == std::errc() && index < options_.published.size();
    // ReadWhole sets ok again, so a file that cannot be opened any more gives a 404 as well.
    std::string bytes = ok ? ReadWhole(options_.published[index].path, ok) : std::string();
    if (!ok) return {404, "text/html", ErrorPage(404)};
    return {200, "application/octet-stream", std::move(bytes)};
}

// Replaces the fault in force, for example with kind=cut, path=/q= and count=3 for the next three
// quote requests under that path. The kind "none" lifts it.
MarketServer::Answer MarketServer::ControlFault(const httplib::Request& request) {
    const auto kind = FaultKindNamed(request.get_param_value("kind"));
    // A missing kind reads as an empty text, which is no fault's name, so it is refused and the
    // old fault stays.
    if (!kind) return {400, "text/plain", "unknown fault kind\n"};
    // Starts from a fresh fault: parameters left out go back to their defaults rather than keeping
    // the values of the fault before.
    Fault fault;
    fault.kind = *kind;
    fault.pathPrefix = request.get_param_value("path");
    fault.count = IntParam(request, "count", -1);
    fault.dripBytes = IntParam(request, "bytes", 1);
    fault.dripInterval = std::chrono::milliseconds(IntParam(request, "interval", 1000));
    // Answers already under way keep the copy they took; the new fault meets the requests that
    // reach Deliver after this.
    faults_.Set(fault);
    return {200, "text/plain", "ok\n"};
}
