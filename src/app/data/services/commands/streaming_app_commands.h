#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/streaming/streaming_apps_response.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <optional>

class DeviceCommandTransport;

// The player's own apps: reading the apps library, launching an app and
// telling the screen that asked how the launch went; and whether the player
// plays from its optical drive, as the player reports it.
class APP_EXPORT StreamingAppCommands : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOpticalDriveMode READ isOpticalDriveMode NOTIFY changed)
public:
    // A WebSocket launch is answered without an id; an unanswered one is
    // dropped after this long, and at most kMaxPendingLaunches wait.
    static constexpr qint64 kPendingLaunchExpiryMs = 30'000;
    static constexpr int kMaxPendingLaunches = 8;

    explicit StreamingAppCommands(DeviceCommandTransport& transport, QObject* parent = nullptr);

    bool isOpticalDriveMode() const { return m_isOpticalDriveMode; }
    const std::optional<StreamingAppsResponse>& streamingAppsLibrary() const { return m_streamingAppsLibrary; }
    int pendingLaunchCount();

    // True when the library was read, or its WebSocket request was sent.
    QCoro::Task<Outcome<>> getStreamingAppsLibrary();
    // An empty type launches the player's launcher. A deep-link launch never
    // falls back to the WebSocket.
    QCoro::Task<Outcome<>> sendStreamingAppLaunchCommand(QString streamingMediaType, QString deepLinkUrl = {},
                                                    QString packageName = {}, QString responseAppName = {},
                                                    bool startRemoteControl = true);

signals:
    void changed();
    void streamingAppLaunchResult(const QString& appName, bool success);
    void streamingAppRemoteControlRequested();
    // The player switched to its optical drive: the local playback state is stale.
    void localPlaybackClearRequested();

private:
    void handleStreamingAppsLibraryResponse(const QJsonObject& message);
    void handleStreamingAppResponse(const QString& frame);
    void handleStreamingAppSuccess();
    void handleStreamingAppFailure();
    void handleOpticalDriveMessage(const QString& type, const QJsonObject& message);
    void handleSwitchToOpticalDrive(const QJsonObject& message);
    void handleOpticalDriveStatus(const QJsonObject& message);
    void dropExpiredLaunches();

    struct PendingLaunch {
        QString key;
        QString appName;
        bool startRemoteControl = true;
        qint64 sentAtMs = 0;
    };

    DeviceCommandTransport& m_transport;
    std::optional<StreamingAppsResponse> m_streamingAppsLibrary;
    QList<PendingLaunch> m_pendingLaunches;  // oldest first
    bool m_isOpticalDriveMode = false;
};
