#pragma once
// The alert settings of data/alert_rules.ini for the main window: it keeps
// the book, gives the watchlist's alert engine the rules that are switched
// on (again at every change), writes each rule's last firing before the
// firing goes on to the one output, keeps the global pause (data/quovix.ini)
// and opens "提醒管理".
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "quotes/alert_engine.h"
#include "quotes/alert_setting_book.h"

class AlertRulesWindow;
class QWidget;

class AlertCenter : public QObject, public AlertOutput {
    Q_OBJECT
public:
    // A stock the manager offers for a new rule: its code and GBK name.
    using Stock = std::pair<std::string, std::string>;

    // Firings go on to output; nameOf gives a code's GBK name, watched the
    // watchlist's stocks. The manager opens over window.
    AlertCenter(AlertOutput& output, std::function<std::string(const std::string& code)> nameOf,
                std::function<std::vector<Stock>()> watched, QWidget* window,
                std::string path = "data/alert_rules.ini");

    // Reads the file (a damaged line is told in a message once the event
    // loop runs) and the pause,
    // and gives engine the rules; engine outlives the center.
    void Attach(AlertEngine& engine);

    void Fire(const AlertFiring& firing) override;

    bool Paused() const { return paused_; }
    // Sets and keeps the pause.
    void SetPaused(bool paused);
    // The pause as data/quovix.ini has it ("参数设置" may have changed it).
    void ReloadPause();

    // "提醒管理": every rule of every stock.
    void ShowManager();
    // The rules of one stock, modal over parent.
    void ManageStock(const std::string& code, QWidget* parent);

    const AlertSettingBook& Book() const { return book_; }
    std::string NameOf(const std::string& code) const { return nameOf_(code); }
    // The stocks a new rule may be for: code's first (when given), then the
    // watchlist's.
    std::vector<Stock> StocksFor(const std::string& code) const;

    // Changes of the book, saved at once and given to the engine.
    void Add(const AlertSetting& setting);
    void Replace(int id, const AlertSetting& setting);
    void Remove(int id);
    void SetEnabled(int id, bool enabled);

Q_SIGNALS:
    void PausedChanged(bool paused);
    // The book changed: the manager lists it anew.
    void Changed();

private:
    void Install();

    AlertOutput& output_;
    std::function<std::string(const std::string&)> nameOf_;
    std::function<std::vector<Stock>()> watched_;
    QWidget* window_;
    AlertSettingBook book_;
    AlertEngine* engine_ = nullptr;
    bool paused_ = false;
    QPointer<AlertRulesWindow> manager_;
};
