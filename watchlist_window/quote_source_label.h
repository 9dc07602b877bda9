#pragma once
// The status area's word on where the prices come from: "行情源:新浪" or
// "行情源:腾讯", as the quote source chooser says. Each change is noted in the
// day's alert log.
#include <QLabel>
#include <string>

class QuoteSourceChooser;

class QuoteSourceLabel : public QLabel {
    Q_OBJECT
public:
    // sources outlives the label; the alert log lives under logFolder.
    QuoteSourceLabel(QuoteSourceChooser& sources, std::string logFolder, QWidget* parent);

Q_SIGNALS:
    // A change was written to the alert log.
    void Logged();
};
