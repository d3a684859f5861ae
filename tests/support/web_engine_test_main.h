#pragma once
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include "window/scene_graph_setup.h"

// The main() of a test that shows web pages, for its one source file.
#define WEB_ENGINE_TEST_MAIN(TestClass)                                      \
    int main(int argc, char** argv) {                                        \
        /* Chromium's sandbox refuses a root user, as in a build container. */ \
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                         \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);          \
        SceneGraphSetup::useForEveryWindow(); /* drawn as the app draws */  \
        QGuiApplication app(argc, argv);                                     \
        TestClass test;                                                      \
        return QTest::qExec(&test, argc, argv);                              \
    }

// Chromium inside Debian's libQt6WebEngineCore frees some objects through a
// base of another size; AddressSanitizer would stop the test on that library's
// own code.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
