// qvstart: shows the splash, brings the program's files up to date from the
// update server and starts the main program beside this executable.
#include <QApplication>
#include <clocale>

#include "base/program_paths.h"
#include "launcher/launcher_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // QApplication took the locale from the environment; numbers the programs
    // write and read keep a decimal point whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    LauncherWindow window(QString::fromStdString(ExecutableFolder() + "qvmain"));
    QObject::connect(&window, &LauncherWindow::Closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    window.raise();
    window.activateWindow();
    window.Start();
    return app.exec();
}
