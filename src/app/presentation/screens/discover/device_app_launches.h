#pragma once
#include "app_export.h"
#include "presentation/screens/discover/discover_app_source.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class Clock;
class ClockTimer;

// App launches on the current player, for every screen that starts one. Each
// launch has its own token; its result, its refusal or its 10 s time-out
// settles only that launch, and an app already launching is not sent again.
class APP_EXPORT DeviceAppLaunches : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kLaunchTimeoutMs = 10'000;
    static constexpr qint64 kVideoPlayerDelayMs = 500;
    static constexpr qint64 kShortToastMs = 1'000;

    // `tag` starts the log lines of the screen that owns these launches.
    DeviceAppLaunches(QString tag, Clock& clock, QObject* parent = nullptr);
    ~DeviceAppLaunches() override;

    void setSource(DiscoverAppSource* source) { m_source = source; }
    bool isLaunching(const QString& appName) const { return m_launching.contains(appName); }
    // The app the loading dialog names; empty while no dialog is open.
    QString dialogApp() const { return m_dialogApp; }

    // Launches the app with its screen mirrored; the player's result opens
    // remote control (and the player page for a video app).
    QCoro::Task<> launchMirrored(QString appName, QString packageName);
    // Launches an entry app without mirroring; true when the player took it.
    QCoro::Task<bool> launchEntry(QString appName, QString packageName);

signals:
    void changed();
    // A catalogue key with its arguments, shown for `durationMs`.
    void toastRequested(const QString& key, const QStringList& arguments, qint64 durationMs);
    // A video app runs: its remote player opens over the whole shell.
    void fullscreenPlayerRequested();
    // The mirrored app runs: open the player's screen through its one entry.
    void remoteScreenRequested();

private:
    struct Launch;
    quint64 begin(const QString& appName);
    void settle(quint64 token);
    void onResult(quint64 token, bool success);

    QString m_tag;
    QPointer<DiscoverAppSource> m_source;
    Clock& m_clock;
    QHash<QString, quint64> m_launching;  // app name → its launch's token
    std::map<quint64, std::unique_ptr<Launch>> m_launches;
    quint64 m_nextToken = 0;
    quint64 m_dialogToken = 0;
    QString m_dialogApp;
};
