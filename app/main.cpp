// qvmain: the watcher. Started by qvstart with "runmain".
#include <QApplication>
#include <clocale>

#include "app/main_app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // QApplication took the locale from the environment; numbers the programs
    // write and read keep a decimal point whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    MainApp app(QApplication::arguments());
    return app.Run();
}
