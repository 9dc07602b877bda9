// The stock hall filled with the whole market of qvmarket: each filter, sort
// and keystroke search as the user triggers it, the list model's update and
// the main-force column included; and the memory of the process with the
// hall filled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "quote_list/quote_list_ctrl.h"
#include "quotes/stock_directory.h"
#include "stock_hall/stock_hall_window.h"
#include "tests/support/market_process.h"
#include "tests/support/temp_folder.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class NoDetailWindows : public DetailWindowService {
public:
    void OpenDetailWindow(const std::string&, DetailOpener*) override {}
    void OpenKlineWindow(const std::string&, DetailOpener*) override {}
};

// Resident memory of this process in MB.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

struct Market {
    MarketProcess process;
    TempFolder home;
    Market() {
        home.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + process.Base() + "\r\n");
        const std::string path = home / "data/gpid.dat";
        std::system((MarketProcess::Program() + " --write-directory " + path).c_str());
        // The working folder, as qvmain has it: settings are read from there.
        setenv("QUOVIX_HOME", home.Path().c_str(), 1);
        std::filesystem::current_path(home.Path());
    }
};

Market& TheMarket() {
    static Market market;
    return market;
}

// A hall over the whole market, filled by its first pass.
struct FilledHall {
    StockDirectory directory;
    NoDetailWindows detailWindows;
    std::unique_ptr<StockHallWindow> hall;

    FilledHall() {
        Market& market = TheMarket();
        directory.Load(market.home / "data/gpid.dat");
        hall = std::make_unique<StockHallWindow>(
            directory, detailWindows, [](const std::string&) {}, [] {});
        hall->resize(1000, 600);
        hall->show();
        QElapsedTimer waited;
        waited.start();
        while (hall->List().Model().rowCount() < directory.Count() && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The pass's end moves rows and fills column 9.
        QCoreApplication::processEvents();
        hall->EnableRefreshControls();
    }
    template <typename Widget>
    Widget* Child(const char* name) {
        return hall->findChild<Widget*>(QString::fromLatin1(name));
    }
};

// One filled hall for the commands; it goes before the application does.
FilledHall& TheHall() {
    static FilledHall* filled = [] {
        auto* made = new FilledHall;
        qAddPostRoutine([] { delete &TheHall(); });
        return made;
    }();
    return *filled;
}

// Resident memory of the process before the hall exists and with it filled
// with the whole market, a category chosen and painted (run it first: the
// other benchmarks of the hall share this hall).
void BM_HallFilledMemory(benchmark::State& state) {
    TheMarket();
    const double before = ResidentMegabytes();
    for (auto _ : state) {
        FilledHall& filled = TheHall();
        filled.Child<QListWidget>("categories")->setCurrentRow(1);
        filled.hall->grab();
        state.counters["rows"] = filled.directory.Count();
    }
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["rss_before_mb"] = before;
}
BENCHMARK(BM_HallFilledMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HallCategory(benchmark::State& state) {
    FilledHall& filled = TheHall();
    auto* categories = filled.Child<QListWidget>("categories");
    const int rows[] = {0, 1, 2, 3, 10, 0};
    std::size_t next = 0;
    for (auto _ : state) categories->setCurrentRow(rows[next++ % std::size(rows)]);
    state.counters["rows"] = filled.directory.Count();
}
BENCHMARK(BM_HallCategory)->Unit(benchmark::kMillisecond);

void BM_HallConditions(benchmark::State& state) {
    FilledHall& filled = TheHall();
    auto* search = filled.Child<QPushButton>("conditionSearch");
    for (auto _ : state) search->click();
    state.counters["shown"] = filled.hall->List().Model().rowCount();
}
BENCHMARK(BM_HallConditions)->Unit(benchmark::kMillisecond);

void BM_HallKeystrokeSearch(benchmark::State& state) {
    FilledHall& filled = TheHall();
    auto* field = filled.Child<QLineEdit>("codeText");
    const QString texts[] = {u"6"_s,  u"60"_s,  u"600"_s,  u"6005"_s, u"p"_s,
                             u"pf"_s, u"pfy"_s, u"zgpa"_s, u"银"_s,   u"银行"_s};
    std::size_t next = 0;
    for (auto _ : state) field->setText(texts[next++ % std::size(texts)]);
}
BENCHMARK(BM_HallKeystrokeSearch)->Unit(benchmark::kMillisecond);

// The sort choices over every row: 代码 ↓, 名称 ↓, 现价 ↓, 主力净 ↓, 行业 ↓.
void BM_HallSortChoice(benchmark::State& state) {
    FilledHall& filled = TheHall();
    filled.Child<QListWidget>("categories")->setCurrentRow(0);
    auto* choice = filled.Child<QComboBox>("sortChoice");
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        choice->setCurrentIndex(index);
        Q_EMIT choice->activated(index);
    }
    state.SetLabel(choice->itemText(index).toStdString());
}
BENCHMARK(BM_HallSortChoice)
    ->Arg(2)
    ->Arg(4)
    ->Arg(6)
    ->Arg(18)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
