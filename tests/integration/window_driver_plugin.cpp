// The window driver as a Qt generic plugin: Qt creates it while the
// application starts when QT_QPA_GENERIC_PLUGINS names "qvdriver" and
// QT_PLUGIN_PATH holds this plugin's folder. Without QV_DRIVER_OUT it does
// nothing.
#include <QCoreApplication>
#include <QFileInfo>
#include <QGenericPlugin>

#include "tests/integration/driver_widgets.h"
#include "tests/integration/window_driver.h"

class WindowDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_driver.json")
public:
    QObject* create(const QString&, const QString&) override {
        if (DriverFolder().isEmpty()) return nullptr;
        return new WindowDriver(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }
};

#include "window_driver_plugin.moc"
