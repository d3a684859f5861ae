#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/device/standby_timer_status.h"
#include "data/models/playback/current_playlist_item.h"
#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <optional>
#include <qqmlregistration.h>

// The player as a remote control: its keys, its power actions and a fresh
// read of what it plays. The app's implementation sends them over the
// command families; tests record them.
class APP_EXPORT PlayerRemoteCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DevicePlayerRemoteCommands.")
public:
    enum class Key { Up, Down, Left, Right, Ok, Home, Back };
    using QObject::QObject;

    virtual QCoro::Task<Outcome<>> sendKey(Key key) = 0;
    virtual QCoro::Task<Outcome<>> screenOff() = 0;
    virtual QCoro::Task<Outcome<>> standby() = 0;
    virtual QCoro::Task<Outcome<>> restart() = 0;
    // None when the player did not answer.
    virtual QCoro::Task<std::optional<StandbyTimerStatus>> standbyTimerStatus() = 0;
    // None switches the timer off.
    virtual QCoro::Task<Outcome<>> setStandbyTimer(std::optional<std::chrono::milliseconds> delay) = 0;
    // Lets go of the current player, as the Devices tab's disconnect does.
    virtual QCoro::Task<> disconnectDevice() = 0;
    virtual QCoro::Task<std::optional<CurrentPlaylistItem>> currentPlayingMusic() = 0;
};
