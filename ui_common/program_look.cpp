/*
 * Loads the aliases and the discreet setting into the program, then announces the look and
 * repaints.
 */
#include "ui_common/program_look.h"

#include <QApplication>
#include <QWidget>

#include "base/user_options.h"
#include "quotes/figure_colour.h"
#include "quotes/shown_names.h"
#include "ui_common/options_signals.h"

void ApplyProgramLook() {
    ProgramAliases().Load();
    SetDiscreetLook(ReadUserOptions().discreet);
    // Comes after both settings are in place, as slots may read them.
    Q_EMIT OptionsSignals::Instance().LookChanged();
    for (QWidget* widget : QApplication::allWidgets()) widget->update();
}

void ChooseDiscreetLook(bool on) {
    // The full set is read first, so writing it back changes discreet alone.
    UserOptions options = ReadUserOptions();
    options.discreet = on;
    WriteUserOptions(options);
    ApplyProgramLook();
}
