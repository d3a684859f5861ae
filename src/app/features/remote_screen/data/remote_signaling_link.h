#pragma once
#include "app_export.h"
#include <QCoroTask>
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
    // The receiver latency profile the player advertises (lower case).
    virtual std::optional<QString> receiverLatencyProfile() const { return std::nullopt; }
    // The player's product information is held for the current connection.
    virtual bool hasProductInfo() const { return false; }
    // Counts the socket's connections; a choice made for one is not reused by the next.
    virtual quint64 connectionGeneration() const { return 0; }
    // Asks the player for its product information when the socket is up,
    // waiting a bounded time.
    virtual QCoro::Task<> resolveProductInfo() { co_return; }

signals:
    void textReceived(const QString& text);
    void connectedChanged(bool connected);
};
