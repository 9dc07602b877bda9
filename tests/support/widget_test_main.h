#pragma once
// main() of a widget test: the offscreen platform unless the caller chose one,
// so the tests run without a display.
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <QtTest>

// Saves a picture of the widget as <name>.png in the folder QV_GRAB_DIR names,
// so a person can look at what the test saw; nothing without the variable.
inline void SaveGrab(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("QV_GRAB_DIR");
    if (!folder.isEmpty()) widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

#define QV_WIDGET_TEST_MAIN(TestClass)                      \
    int main(int argc, char** argv) {                       \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) \
            qputenv("QT_QPA_PLATFORM", "offscreen");        \
        QApplication app(argc, argv);                       \
        TestClass test;                                     \
        return QTest::qExec(&test, argc, argv);             \
    }
