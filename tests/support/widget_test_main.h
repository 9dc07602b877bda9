#pragma once
// main() of a widget test: the offscreen platform unless the caller chose one,
// so the tests run without a display.
#include <QApplication>
#include <QtTest>

#define QV_WIDGET_TEST_MAIN(TestClass)                      \
    int main(int argc, char** argv) {                       \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) \
            qputenv("QT_QPA_PLATFORM", "offscreen");        \
        QApplication app(argc, argv);                       \
        TestClass test;                                     \
        return QTest::qExec(&test, argc, argv);             \
    }
