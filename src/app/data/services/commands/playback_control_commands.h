/*
 * Declares the playback control commands as coroutines for the HTTP path and plain methods for the
 * WebSocket frames. Each public skip funnels into one private body that takes a direction. The
 * coroutines take their strings by value, because a reference parameter could dangle once the
 * caller's argument is gone and the coroutine is still suspended.
 */
#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "domain/playback/mixed_playback_skip_command_route.h"
#include <QCoroTask>
#include <QObject>
#include <optional>

class DeviceCommandTransport;
class NowPlayingCommands;
class PlayCommands;
class QueueCommands;

// Pause, next, previous and the play mode of the current player. They never
// fall back to the WebSocket on a device declaring now-playing v2; next and
// previous pick a skip route when the queue mixes sources, and step through
// the device's idle local queue themselves.
class APP_EXPORT PlaybackControlCommands : public QObject {
    Q_OBJECT
public:
    PlaybackControlCommands(DeviceCommandTransport& transport, QueueCommands& queue, NowPlayingCommands& nowPlaying,
                            PlayCommands& play, QObject* parent = nullptr);

    QCoro::Task<Outcome<>> pauseMusic(QString packageName, QString songName, QString songPath);
    // Synchronous, so references are fine here. Both trailing arguments may stay empty, and their
    // keys are then left out of the frame.
    Outcome<> pauseMusicViaWebSocket(const QString& id, const QString& packageName, const QString& songName,
                                const QString& songPath, const QString& targetPackage = {},
                                const QString& controlContextId = {});
    QCoro::Task<Outcome<>> nextTrack(QString packageName, QString inactiveLocalSongPath = {});
    QCoro::Task<Outcome<>> previousTrack(QString packageName, QString inactiveLocalSongPath = {});
    Outcome<> nextTrackViaWebSocket(const QString& id, const QString& package, const QString& targetPackage = {},
                               const QString& controlContextId = {});
    Outcome<> previousTrackViaWebSocket(const QString& id, const QString& package, const QString& targetPackage = {},
                                   const QString& controlContextId = {});
    // Empty when there is no device address or the request failed.
    QCoro::Task<std::optional<int>> getPlayMode();
    // Despite its name this tries HTTP first unless preferHttp is false.
    QCoro::Task<Outcome<>> setPlayModeViaWebSocket(int mode, QString source = {}, bool preferHttp = true);
    bool isMixedPlaybackSkipQueue() const;

    static QString playModeName(int mode);

private:
    QCoro::Task<Outcome<>> skip(QString packageName, QString inactiveLocalSongPath, bool forward);
    Outcome<> skipViaWebSocket(bool forward, const QString& id, const QString& package, const QString& targetPackage,
                          const QString& controlContextId);
    // May query the queue; the cached variant below never suspends and treats an unknown queue as
    // not mixed.
    QCoro::Task<MixedPlaybackSkipCommandRoute> resolveMixedPlaybackSkipRoute(QString packageName);
    MixedPlaybackSkipCommandRoute resolveCachedMixedPlaybackSkipRoute(const QString& packageName) const;
    QCoro::Task<Outcome<>> skipInactiveLocalQueue(QString id, QString path, bool forward);
    Outcome<> setPlayModeFrame(int mode, const QString& source);

    // References to objects owned elsewhere, which have to outlive this one.
    DeviceCommandTransport& m_transport;
    QueueCommands& m_queue;
    NowPlayingCommands& m_nowPlaying;
    PlayCommands& m_play;
};
