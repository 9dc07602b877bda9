/*
 * Shows the current quote source and follows its changes through a signal bridge that the label
 * owns. A change sets the text first and is then written to the log; Logged goes out only if that
 * write reports success, and the initial source is not logged.
 */
#include "watchlist_window/quote_source_label.h"

#include <ctime>

#include "quotes/alert_log.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/quote_source_signals.h"
#include "ui_common/shared_resources.h"

QuoteSourceLabel::QuoteSourceLabel(QuoteSourceChooser& sources, std::string logFolder,
                                   QWidget* parent)
    : QLabel(FromGbk(QuoteSourceText(sources.Current())), parent) {
    setObjectName(QStringLiteral("quoteSource"));
    setFont(ListFont());
    auto* bridge = new QuoteSourceSignals(sources, this);
    connect(bridge, &QuoteSourceSignals::SourceChanged, this,
            [this, folder = std::move(logFolder)](QuoteSource source) {
                setText(FromGbk(QuoteSourceText(source)));
                if (AppendSourceChange(folder, source, std::time(nullptr))) Q_EMIT Logged();
            });
}
