#pragma once
#include "app_export.h"
#include "data/services/session/pending_request_table.h"
#include <QJsonObject>
#include <QObject>
#include <QString>

class Clock;

// Hands the player's realtime frames to the features that take them. The
// session keeps the frames about the link itself and feeds every other one
// here; each feature connects to the one signal it takes, so several
// receivers coexist. It also keeps the requests waiting for a reply frame.
class APP_EXPORT RealtimeMessageRouter : public QObject {
    Q_OBJECT

public:
    explicit RealtimeMessageRouter(Clock& clock, QObject* parent = nullptr);

    // Requests that expect a reply message over the WebSocket.
    PendingRequestTable& pendingRequests() { return m_pendingRequests; }

    // A JSON object frame; `frame` is its trimmed text (some replies are matched on it).
    void routeObject(const QJsonObject& message, const QString& frame);
    // A frame that is not JSON ("songAdd success", "streamingMedia fail", ...).
    void routeText(const QString& frame);

signals:
    // A reply message completed a pending request ("songAdd", "collectSong", ...).
    void requestCompleted(const QString& kind, const QString& requestId, bool success, const QJsonObject& payload);
    void favoriteListChanged();
    void seekProgress(int progress);
    void realtimeProgress(const QJsonObject& message);
    void scanProgressMessage(const QJsonObject& message);
    void searchPlayStateReceived(const QString& requestId, const QJsonObject& message);
    void opticalDriveMessage(const QString& type, const QJsonObject& message);
    void streamingAppLaunchReply(const QString& frame);
    void streamingAppsLibraryReceived(const QJsonObject& message);

private:
    void completeRequest(const QString& kind, const QJsonObject& reply, const QString& status);

    Clock& m_clock;
    PendingRequestTable m_pendingRequests;
};
