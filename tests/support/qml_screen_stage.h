#pragma once
#include "live_clock.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include <QByteArray>
#include <QQmlEngine>
#include <QSize>
#include <functional>
#include <QString>
#include <memory>

class QQuickWindow;

// The real root over an in-memory preference store, a QML engine that finds
// the app's module, and the window a screen test loads into it. The engine is
// built after the root and the window goes before the engine. The root runs on
// the stage's clock, which a test pushes to run out a long window at once.
class QmlScreenStage {
public:
    QmlScreenStage();
    // Plug-ins a test puts in before the stage's own (a found plug-in is the
    // first of its kind): a file-backed preference store, a URL launcher.
    using Platform = std::function<void(PluginRegistry&)>;
    // A root whose session takes `localAddress` for this computer's address
    // (a loopback player then counts as on the LAN), in `locale`, its streaming
    // services built from `services` (none: the app's table).
    QmlScreenStage(MyApp::LocalAddressLookup localAddress, const LocaleProvider::Locale& locale, Platform platform = {},
                   StreamingServicesBuild services = nullptr);
    // Loopback players count as on the LAN.
    static MyApp::LocalAddressLookup loopbackIsLan();
    ~QmlScreenStage();

    MyApp& app() { return *m_app; }
    // The app's clock: real time plus what the test pushed.
    LiveClock& clock() { return m_clock; }
    QQmlEngine& engine() { return m_engine; }

    // Builds `qml` (an ApplicationWindow), sizes it and waits until it is on
    // screen; null when it did not build (errorString() says why).
    QQuickWindow* show(const QByteArray& qml, QSize size);
    QObject* window() const { return m_window.get(); }
    // The display the next show() draws to, 60 Hz unless set. At 30 Hz Qt's
    // animations follow the wall clock with half the frames: for programs whose
    // pages slide all the time and that look at no single frame.
    void setDisplayRate(int hz) { m_displayHz = hz; }
    QString errorString() const { return m_error; }

    // Adds the default and the narrow window as rows "size" and "suffix".
    static void addWindowSizes();
    // Both windows in English and in Arabic: rows "language", "size" and
    // "suffix" ("ar_420x860").
    static void addLanguageWindowSizes();
    // The same in a desktop's common window and the app's narrowest one
    // (1440x900 and 720x900).
    static void addDesktopLanguageSizes();
    // The widest common desktop window and the narrowest one the app allows: rows "size" and
    // "suffix" ("1440x900", "720x900").
    static void addDesktopSizes();

    // The tab shell under the root navigator, on Home, with objectName "shell".
    static const QByteArray kShellWindow;
    // The shell as the app's window shows it, opened on tab `initialIndex`: in the
    // theme's colours and mirrored in right-to-left languages.
    static QByteArray mirroringShellWindow(int initialIndex);

private:
    LiveClock m_clock;  // outlives the root and every timer it made
    PluginRegistry m_registry;
    std::unique_ptr<MyApp> m_app;
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_window;
    QString m_error;
    int m_displayHz = 60;
};
