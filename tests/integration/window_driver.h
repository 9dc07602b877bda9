#pragma once
// A Qt plugin that the end-to-end test and the picture script load into the
// real qvstart and qvmain (QT_QPA_GENERIC_PLUGINS=qvdriver): it plays a
// scenario of steps on the program's windows as a user would (clicks, typing),
// writes one report line per step into $QV_DRIVER_OUT/report.txt and saves a
// picture of each window it looked at as $QV_DRIVER_OUT/<name>.png. It knows
// the windows only through Qt: class names, object names, texts and pixels.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

// One step: start once (may be empty), then ready is asked every tick until
// it holds, then finish looks, grabs and closes, and returns the report's
// detail. A step that is not ready within the bound fails the scenario.
struct DriverStep {
    QString name;
    std::function<void()> start;
    std::function<bool()> ready;
    std::function<QString()> finish;
};

struct DriverScenario {
    std::vector<DriverStep> steps;
    bool quitAtEnd = false;  // the program ends when the steps are done
};

// The scenario of a program, by its name ("qvstart", "qvmain").
DriverScenario ScenarioOf(const QString& program);

class WindowDriver : public QObject {
public:
    // Starts ticking once the event loop runs.
    explicit WindowDriver(QString program);

private:
    void Tick();
    void Report(const QString& line);
    void Fail(const QString& step);

    QString program_;
    DriverScenario scenario_;
    std::size_t next_ = 0;
    bool started_ = false;
    qint64 stepStartMs_ = 0;
    QTimer timer_;
};
