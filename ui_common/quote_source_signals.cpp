/*
 * Two listeners of the same form: each attaches itself in its constructor, detaches in its
 * destructor, and in between captures the changed values by copy for PostToGui to emit.
 */
#include "ui_common/quote_source_signals.h"

#include "ui_common/post_to_gui.h"

QuoteSourceSignals::QuoteSourceSignals(QuoteSourceChooser& sources, QObject* parent)
    : QObject(parent), sources_(sources) {
    sources_.SetListener(this);
}

QuoteSourceSignals::~QuoteSourceSignals() {
    // Detaching comes first, while this object is still whole.
    sources_.SetListener(nullptr);
}

void QuoteSourceSignals::QuoteSourceChanged(QuoteSource source) {
    PostToGui(this, [this, source] { Q_EMIT SourceChanged(source); });
}

DayFiguresSignals::DayFiguresSignals(DayFiguresBook& book, QObject* parent)
    : QObject(parent), book_(book) {
    book_.SetListener(this);
}

DayFiguresSignals::~DayFiguresSignals() {
    book_.SetListener(nullptr);
}

void DayFiguresSignals::DayFiguresChanged(const std::string& code, const DayFigures& figures) {
    PostToGui(this, [this, code, figures] { Q_EMIT FiguresChanged(code, figures); });
}
