/*
 * Hands out one shared signal object, created on first use.
 */
#include "ui_common/options_signals.h"

OptionsSignals& OptionsSignals::Instance() {
    static OptionsSignals signals;
    return signals;
}
