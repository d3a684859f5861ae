#pragma once
#include "app_export.h"
#include "data/models/playback/now_playing_snapshot.h"
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <qqmlregistration.h>

// What a player control reads of the link to the current player: whether
// it takes commands, its address and its latest now-playing snapshot. The
// app's implementation reads the device session; tests set plain values.
class APP_EXPORT CurrentPlayerLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DeviceCurrentPlayerLink.")
public:
    using QObject::QObject;

    // The player takes playback commands now.
    virtual bool isPrimaryControlAvailable() const = 0;
    virtual bool isWebSocketConnected() const = 0;
    // A current device, no connect running, reachable and online (the shell's "ready").
    virtual bool isDeviceReady() const = 0;
    // The player's HTTP base URL; empty without one.
    virtual QString deviceBaseUrl() const = 0;
    // The last accepted now-playing snapshot.
    virtual std::optional<NowPlayingSnapshot> nowPlayingSnapshot() const = 0;
    virtual bool supportsNowPlayingV2() const = 0;
    // A fresh now-playing read; none when it failed.
    virtual QCoro::Task<std::optional<NowPlayingSnapshot>> readNowPlayingV2() = 0;

signals:
    // Something of the session changed.
    void changed();
    void deviceReadyChanged();
};
