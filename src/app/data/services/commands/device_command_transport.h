#pragma once
#include "data/services/session/realtime_link_on_demand.h"
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "core/result/outcome.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "data/services/device_api/playback_api.h"
#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Clock;
class CurrentDeviceCommands;
class CurrentDeviceSource;
class RealtimeMessageRouter;
class StreamingPlaybackHookSet;
class WebSocketService;
struct DeviceApiClients;

// The one road every command to the current player takes, shared by all
// command families:
//  - HTTP first whenever primary control holds (a device is current, no connect
//    runs, it is reachable and its HTTP main connection is online);
//  - the WebSocket frame only when HTTP is unavailable or the attempt failed,
//    and only while the realtime session is connected;
//  - on a device declaring now-playing v2, commands marked `v2Guarded` (pause,
//    next, previous, play mode, a session-validated play) never fall back.
// It also makes the command ids (one id fills "requestId" and "clientCommandId"
// on both roads), resolves the playback's control context from the last
// accepted now-playing snapshot, judges replies and keeps the play-all marker.
class APP_EXPORT DeviceCommandTransport : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPlayAllDirectPlaySuppressionMs = 6'000;
    static inline const QString kLocalPlayerPackage = QStringLiteral("com.vessany.vsnplayer");
    static inline const QString kAudioEnginePackage = QStringLiteral("com.vessany.audioengine");

    DeviceCommandTransport(CurrentDeviceSource& session, CurrentDeviceCommands& sessionCommands,
                           RealtimeMessageRouter& router, DeviceApiClients& clients, WebSocketService& webSocket,
                           Clock& clock, QObject* parent = nullptr);
    ~DeviceCommandTransport() override;

    // The current player as the families read it, and what they ask of the session.
    CurrentDeviceSource& session() const { return m_session; }
    CurrentDeviceCommands& sessionCommands() const { return m_sessionCommands; }
    // The realtime frames the families take (replies, progress, scans, ...).
    RealtimeMessageRouter& router() const { return m_router; }
    DeviceApiClients& clients() const { return m_clients; }
    WebSocketService& webSocket() const { return m_webSocket; }
    Clock& clock() const { return m_clock; }

    // The realtime link the WebSocket road opens when it is down (none until the root sets it).
    void setRealtimeLinkOnDemand(RealtimeLinkOnDemand link) { m_realtimeLink = std::move(link); }

    // --- streaming services ---
    // The registered services' say over their apps' sources (no service until the root sets them).
    void setPlaybackHooks(const StreamingPlaybackHookSet& hooks) { m_playbackHooks = &hooks; }
    const StreamingPlaybackHookSet& playbackHooks() const;

    // ---- state ---------------------------------------------------------------
    // A device is current, no connect runs, it is reachable and HTTP main is online.
    bool isPrimaryControlAvailable() const;
    bool isWebSocketConnected() const;
    // Capabilities known and declaring "httpNowPlayingV2".
    bool isNowPlayingV2Device() const;
    // Whether a failed or impossible HTTP attempt may go over the WebSocket.
    bool mayFallBackToWebSocket(bool v2Guarded) const { return !(v2Guarded && isNowPlayingV2Device()); }

    // ---- ids -----------------------------------------------------------------
    // `given` (trimmed non-empty) unchanged, else prefix + "_" + a strictly
    // increasing wall-clock microsecond stamp.
    QString resolveMusicTransportCommandId(const QString& prefix, const QString& given = {});
    // The bare stamp, strictly increasing on its own counter.
    QString nextPlayMusicAllRequestId();

    // ---- control context -------------------------------------------------------
    struct ControlContext {
        QString targetPackage;
        QString controlContextId;
        bool isEmpty() const { return targetPackage.isEmpty() && controlContextId.isEmpty(); }
    };
    // Empty on a device without v2 (send without a context); none when the
    // playback changed under the caller (the command is cancelled).
    std::optional<ControlContext> resolveNowPlayingControlContext(const QString& packageName) const;
    static bool isLocalPlaybackPackageName(const QString& name);
    // The addressing of a playback command: its source, the resolved control
    // context (left out when null) and one id as request and client id.
    static PlaybackApi::PlaybackContext playbackContext(const QString& source, const ControlContext* context,
                                                        const QString& id);

    // The current player's last accepted v2 snapshot; the session holds it
    // (the foreground poll and the now-playing family fill it).
    const std::optional<NowPlayingSnapshot>& nowPlayingV2Snapshot() const;
    void setNowPlayingV2Snapshot(std::optional<NowPlayingSnapshot> snapshot);

    // ---- sending -----------------------------------------------------------------
    // One command's two roads.
    struct Route {
        QString label;                                 // for log lines
        std::function<QCoro::Task<Outcome<>>()> http;  // the HTTP attempt: accepted, or why not
        OrderedJson frame;                             // the WebSocket form; empty: no WebSocket road
        bool v2Guarded = false;
    };
    // HTTP first, then the frame under the rules above; a failure carries the
    // HTTP attempt's reason unless the frame went out.
    QCoro::Task<Outcome<>> send(Route route);
    // Hands one frame to the open socket; fails when not connected or not sent.
    Outcome<> sendFrame(const OrderedJson& frame, const QString& label);

    // ---- failures ----------------------------------------------------------------
    // The reasons every command family gives for a command that did not go out.
    static Failure notConnected();        // no primary control and no socket to fall back on
    static Failure contextChanged();      // the playback's source or control context changed under the caller
    static Failure frameNotSent();        // the socket took no frame
    static Failure superseded();          // the command's owner went away while it ran
    static Failure unsupported();         // the device does not declare what the command needs
    static Failure noAnswer();            // no reply in time
    static Failure invalidTarget();       // the command names nothing the device could act on
    // The device said no: its own "message" when it gave one.
    static Failure refusal(const QJsonValue& reply);

    // ---- success tests -----------------------------------------------------------
    // "code" 1 or 200 (number or text), or "data" true, 1, "1" or "true".
    static bool isMusicCommandAccepted(const QJsonObject& reply);
    static bool isTruthyFlag(const QJsonValue& value);

    // ---- play-all marker ------------------------------------------------------------
    void markPlayMusicAllContext(const QString& kind, const QString& songPath);
    // True within 6 s of a play-all of the same track (suffix removed).
    bool shouldSkipDirectPlayAfterPlayMusicAll(const QString& songPath) const;
    std::optional<QString> lastPlayMusicAllContextId() const { return m_lastPlayMusicAllContextId; }

    // Packages whose app on the player resumes its own session when a play
    // carries no song path (and keeps a pending play of its own meanwhile);
    // the streaming services' table names them. Compared lower-cased.
    void setSessionResumingPackages(const QStringList& packages);
    bool resumesOwnSession(const QString& package) const;

    // Forgets a streaming service's pending play request; its control service listens.
    void invalidatePendingStreamingPlayback();

signals:
    void pendingStreamingPlaybackInvalidated();

private:
    qint64 nextStamp(qint64& last) const;
    // The WebSocket road: the frame now, or over the link opened for it.
    QCoro::Task<Outcome<>> sendFrameOrOpen(OrderedJson frame, QString label);

    CurrentDeviceSource& m_session;
    CurrentDeviceCommands& m_sessionCommands;
    RealtimeMessageRouter& m_router;
    DeviceApiClients& m_clients;
    WebSocketService& m_webSocket;
    Clock& m_clock;
    const StreamingPlaybackHookSet* m_playbackHooks = nullptr;
    RealtimeLinkOnDemand m_realtimeLink;

    qint64 m_lastTransportCommandStamp = 0;
    qint64 m_lastPlayMusicAllRequestStamp = 0;
    std::optional<QString> m_lastPlayMusicAllContextId;
    std::optional<QString> m_lastPlayMusicAllSongPath;
    std::optional<qint64> m_lastPlayMusicAllAtMs;  // monotonic, so a clock change cannot extend the window
    QStringList m_sessionResumingPackages;
};
