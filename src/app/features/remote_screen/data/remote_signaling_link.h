#pragma once
#include "app_export.h"
#include <QObject>
#include <QString>
#include <optional>

// The player's WebSocket as the remote screen sees it: text frames both ways
// and what the player said about itself. The root implements it over the
// app's one WebSocketService; tests use a fake peer.
class APP_EXPORT RemoteSignalingLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when the socket is down; nothing is queued.
    virtual bool sendText(const QString& text) = 0;
    // Connected to the player the session is for (not merely to some player).
    virtual bool isConnected() const = 0;
    virtual std::optional<QString> senderPlatform() const = 0;
    virtual std::optional<int> mirroringProtocolVersion() const = 0;
    // The player host the session is for (else the one connected to).
    virtual std::optional<QString> sessionHost() const { return std::nullopt; }

signals:
    void textReceived(const QString& text);
    void connectedChanged(bool connected);
};
