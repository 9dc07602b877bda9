#pragma once
// The listeners of the quote source chooser and of the day's figures: told on
// the thread that made the change (with the owner's lock held), they copy
// what changed and hand it to the GUI thread, where it comes out as a signal.
// Attached while they live; once destroyed, nothing of them is called or
// emitted.
#include <QObject>
#include <string>

#include "quotes/day_figures.h"
#include "quotes/quote_source_chooser.h"

class QuoteSourceSignals : public QObject, private QuoteSourceListener {
    Q_OBJECT
public:
    QuoteSourceSignals(QuoteSourceChooser& sources, QObject* parent = nullptr);
    ~QuoteSourceSignals() override;

Q_SIGNALS:
    void SourceChanged(QuoteSource source);

private:
    void QuoteSourceChanged(QuoteSource source) override;

    QuoteSourceChooser& sources_;
};

class DayFiguresSignals : public QObject, private DayFiguresListener {
    Q_OBJECT
public:
    DayFiguresSignals(DayFiguresBook& book, QObject* parent = nullptr);
    ~DayFiguresSignals() override;

Q_SIGNALS:
    void FiguresChanged(const std::string& code, const DayFigures& figures);

private:
    void DayFiguresChanged(const std::string& code, const DayFigures& figures) override;

    DayFiguresBook& book_;
};
