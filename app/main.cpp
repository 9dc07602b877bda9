// qvmain: the watcher. Started by qvstart with "runmain".
#include <QApplication>

#include "app/main_app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    MainApp app(QApplication::arguments());
    return app.Run();
}
