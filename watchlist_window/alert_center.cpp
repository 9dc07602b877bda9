/*
 * Stands between the alert engine and the output that shows alerts, with the setting book as the
 * source of the rules. An edit goes to the book, then Install hands the engine the rules and the
 * pause again, then Changed tells the listeners. Until Attach has given it an engine, Install does
 * nothing. Firings come back through Fire, which stamps a setting's firing in the book and then
 * passes it on.
 */
#include "watchlist_window/alert_center.h"

#include <QTimer>
#include <ctime>

#include "base/china_time.h"
#include "base/user_options.h"
#include "quotes/setting_rule.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "watchlist_window/alert_rules_window.h"

AlertCenter::AlertCenter(AlertOutput& output,
                         std::function<std::string(const std::string& code)> nameOf,
                         std::function<std::vector<Stock>()> watched, QWidget* window,
                         std::string path)
    : QObject(window),
      output_(output),
      nameOf_(std::move(nameOf)),
      watched_(std::move(watched)),
      window_(window),
      book_(std::move(path)) {}

void AlertCenter::Attach(AlertEngine& engine) {
    engine_ = &engine;
    // Loaded before the first Install, which builds the engine's rules from the book.
    const std::vector<SkippedSettingLine> skipped = book_.Load();
    ReloadPause();
    Install();
    if (skipped.empty()) return;
    QString text = QStringLiteral("提醒设置文件 data/alert_rules.ini 有 %1 行无法读取,已跳过:")
                       .arg(skipped.size());
    // The line's text and the reason go in by one two-argument arg() call, which replaces both in
    // a single pass; a "%3" inside the damaged line therefore stays as it is.
    for (const SkippedSettingLine& line : skipped)
        text += QStringLiteral("\n第%1行 %2: %3")
                    .arg(line.line)
                    .arg(FromGbk(line.text), FromGbk(line.why));
    if (!book_.KeptAside().empty())
        text += QStringLiteral("\n原文件已另存为 ") + QString::fromStdString(book_.KeptAside());
    // Told once the window is up: a box here would hold the start.
    QTimer::singleShot(0, this,
                       [this, text] { ShowMessage(window_, QStringLiteral("Quovix"), text); });
}

void AlertCenter::Install() {
    if (engine_ == nullptr) return;
    engine_->SetCodeRules(CodeRulesOf(book_.All()));
    engine_->SetPaused(paused_);
}

void AlertCenter::Fire(const AlertFiring& firing) {
    if (firing.event.rule != 0) {
        // One reading of the clock serves both day and time, so the two cannot fall on different
        // sides of midnight.
        const std::time_t now = std::time(nullptr);
        book_.MarkFired(firing.event.rule, ChinaDayText(now) + " " + ChinaClockText(now));
        Q_EMIT Changed();
    }
    output_.Fire(firing);
}

// The pause is written only when it changes, but the engine and the listeners are told every time.
void AlertCenter::SetPaused(bool paused) {
    if (paused != paused_) WriteAlertsPaused(paused);
    paused_ = paused;
    Install();
    Q_EMIT PausedChanged(paused_);
}

void AlertCenter::ReloadPause() {
    paused_ = ReadAlertsPaused();
    Install();
    Q_EMIT PausedChanged(paused_);
}

// The given code leads even when it is not on the watchlist, and is left out of the rest so that
// it is not offered twice: B with a watchlist of A, B, C gives B, A, C.
std::vector<AlertCenter::Stock> AlertCenter::StocksFor(const std::string& code) const {
    std::vector<Stock> stocks;
    if (!code.empty()) stocks.push_back({code, nameOf_(code)});
    for (Stock& stock : watched_())
        if (stock.first != code) stocks.push_back(std::move(stock));
    return stocks;
}

void AlertCenter::ShowManager() {
    // The QPointer turns null when the window is destroyed, so a manager that still exists is
    // shown again instead of a second one being made.
    if (manager_.isNull()) manager_ = new AlertRulesWindow(*this, {}, window_);
    manager_->show();
    manager_->raise();
    manager_->activateWindow();
}

void AlertCenter::ManageStock(const std::string& code, QWidget* parent) {
    AlertRulesWindow manager(*this, code, parent);
    manager.exec();
}

void AlertCenter::Add(const AlertSetting& setting) {
    // A 0 from the book ends the call here: no new rules for the engine and no Changed.
    if (book_.Add(setting) == 0) return;
    Install();
    Q_EMIT Changed();
}

void AlertCenter::Replace(int id, const AlertSetting& setting) {
    if (book_.Replace(id, setting) == 0) return;
    Install();
    Q_EMIT Changed();
}

void AlertCenter::Remove(int id) {
    book_.Remove(id);
    Install();
    Q_EMIT Changed();
}

void AlertCenter::SetEnabled(int id, bool enabled) {
    book_.SetEnabled(id, enabled);
    Install();
    Q_EMIT Changed();
}
