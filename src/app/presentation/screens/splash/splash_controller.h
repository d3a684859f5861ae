#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class MdnsDeviceProvider;
class ClockTimer;

// The first page's timing and routing: after the first frame it waits 500 ms,
// plays the 2,100 ms intro (never shortened) while it checks for a saved
// player or DAC, and when both are done names the one page to open.
class APP_EXPORT SplashController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool introRunning READ introRunning NOTIFY introChanged)
    Q_PROPERTY(bool introFinished READ introFinished NOTIFY introChanged)
    Q_PROPERTY(int introDurationMs READ introDurationMs CONSTANT)
    // The page sets the device session (MdnsDeviceProvider), which answers
    // whether a saved player or DAC exists.
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged REQUIRED)

public:
    static constexpr qint64 kIntroDelayMs = 500;
    static constexpr qint64 kIntroDurationMs = 2'100;

    // Eased progress of a sub-interval of the intro (ease-out cubic).
    Q_INVOKABLE static double intervalValue(double value, double begin, double end);

    using SavedDeviceCheck = std::function<QCoro::Task<bool>()>;

    explicit SplashController(QObject* parent = nullptr);
    explicit SplashController(Clock& clock, QObject* parent = nullptr);
    ~SplashController() override;
    // Tests give their own check.
    void setSavedDeviceCheck(SavedDeviceCheck check) { m_check = std::move(check); }
    QObject* sessionObject() const;
    void setSessionObject(QObject* session);

    bool introRunning() const { return m_introRunning; }
    bool introFinished() const { return m_introFinished; }
    int introDurationMs() const { return int(kIntroDurationMs); }

    Q_INVOKABLE void firstFrameShown();
    // After the target page replaced the stack: reports to `callback` one
    // frame later (nothing when it is not a function).
    Q_INVOKABLE void reportUiReadyAfterNextFrame(QQuickWindow* window, const QJSValue& callback, bool firstRun);
    // The page goes away: both waits end and nothing is routed.
    Q_INVOKABLE void dispose();

signals:
    void introChanged();
    void sessionChanged();
    // The check answered (usually while the intro still plays): the page can
    // build its target ahead, so the hand-over itself is one frame.
    void routeKnown(bool hasSavedDevice);
    // hasSavedDevice: open the tab shell on Home; else the first-run page.
    void routeReady(bool hasSavedDevice);

private:
    QCoro::Task<> checkSavedDevices();
    void tryRoute();

    Clock& m_clock;
    QPointer<MdnsDeviceProvider> m_session;
    SavedDeviceCheck m_check;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_started = false;
    bool m_introRunning = false;
    bool m_introFinished = false;
    std::optional<bool> m_savedDevice;
    bool m_disposed = false;
    bool m_routed = false;
    qint64 m_introStartMs = 0;
    QElapsedTimer m_sinceRouted;  // wall time of the hand-over, for the log
};
