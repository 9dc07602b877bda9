/*
 * Opens the alert popups and remembers which are open. An entry's alert waits in alerts_ until the
 * timer runs ShowPending, which acts on the placement the table returns. popups_ shares the
 * table's slot numbers, so a slot freed in one has to be cleared in the other. Settings' firings
 * bypass timer and table and are kept by rule number.
 */
#include "watchlist_window/alert_popups.h"

#include <ctime>

#include "watchlist_window/alert_popup.h"

namespace {
constexpr int kAlertDelayMs = 100;
}

AlertPopups::AlertPopups(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {
    timer_.setObjectName(QStringLiteral("alertTimer"));
    // The timer is still a member: it is destroyed before the QObject base deletes its children,
    // so it is not deleted twice.
    timer_.setParent(this);
    timer_.setSingleShot(true);
    timer_.setInterval(kAlertDelayMs);
    connect(&timer_, &QTimer::timeout, this, &AlertPopups::ShowPending);
}

AlertPopups::~AlertPopups() {
    // The popups have no Qt parent to delete them. A QPointer whose popup is already gone is null,
    // and deleting null does nothing.
    for (const QPointer<AlertPopup>& popup : popups_) delete popup.data();
    for (const auto& [rule, popup] : rulePopups_) delete popup.data();
}

void AlertPopups::Raise(const std::string& entry) {
    alerts_.Raise(entry);
    // Starting a running timer restarts it: raises at 0 and 60 ms lead to one showing at about 160
    // ms.
    timer_.start();
}

void AlertPopups::ShowPending() {
    const PriceAlerts::Placement placement = alerts_.PlacePending(std::time(nullptr));
    switch (placement.kind) {
        case PriceAlerts::Placement::kRaise: {
            // Held by reference, so a new popup refills the slot in place.
            QPointer<AlertPopup>& popup = popups_[static_cast<std::size_t>(placement.slot)];
            if (popup.isNull())
                popup = NewPopup(placement.entry);
            else
                popup->BringToFront();
            break;
        }
        case PriceAlerts::Placement::kRecord:
            popups_[static_cast<std::size_t>(placement.slot)] = NewPopup(placement.entry);
            break;
        case PriceAlerts::Placement::kUnrecorded:
            NewPopup(placement.entry);
            break;
        case PriceAlerts::Placement::kNone:
            break;
    }
}

void AlertPopups::RaiseRule(const AlertEvent& event) {
    QPointer<AlertPopup>& popup = rulePopups_[event.rule];
    if (popup.isNull()) popup = MakePopup();
    popup->ShowRuleAlert(event);
}

AlertPopup* AlertPopups::MakePopup() {
    auto* popup = new AlertPopup(mainWindow_);
    connect(popup, &AlertPopup::StopAlerts, this, &AlertPopups::StopAlerts);
    connect(popup, &AlertPopup::StopRule, this, &AlertPopups::StopRule);
    connect(popup, &AlertPopup::OpenChart, this, &AlertPopups::OpenChart);
    return popup;
}

AlertPopup* AlertPopups::NewPopup(const std::string& entry) {
    AlertPopup* popup = MakePopup();
    // Only an entry's own popup frees the entry's slots.
    connect(popup, &AlertPopup::Closed, this, &AlertPopups::PopupClosed);
    popup->ShowAlert(entry);
    return popup;
}

void AlertPopups::PopupClosed(const std::string& entry) {
    // Cleared at once, because the closed popup is deleted only later, from the event loop.
    for (const int slot : alerts_.PopupClosed(entry))
        popups_[static_cast<std::size_t>(slot)].clear();
}
