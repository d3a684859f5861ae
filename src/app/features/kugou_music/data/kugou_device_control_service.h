#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "core/result/expected.h"
#include "core/result/outcome.h"
#include "data/models/streaming/device_service_reply.h"
#include "data/services/device_api/api_result.h"
#include "features/kugou_music/data/kugou_device_quality.h"
#include "features/kugou_music/data/kugou_device_records.h"
#include "features/kugou_music/data/kugou_queue_hand_over.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class Clock;
class KugouMusicApi;

// The player's Kugou login as the desktop understands it.
struct APP_EXPORT KugouDeviceLoginState {
    bool isLoggedIn = false;
    bool installed = true;
    QString message;
    QString sourcePlatform;
    QString deviceId;
    QString userId;
    QString token;
    qint64 expireTime = 0;
    qint64 updatedAt = 0;
    // The player's quality state, when its login reply carries one.
    std::optional<KugouMusicQualityState> quality;
};

// The one road of Kugou playback to the player: a play request, confirmed by
// polling its result and resent while the player stays pending; a newer play
// (or other music sent to the player) makes it stale, and a stale play ends
// as a quiet success. Also the player's login check and queue append.
class APP_EXPORT KugouMusicDeviceControlService final : public QObject, public KugouQueueHandOver {
    Q_OBJECT
public:
    // Takes over a login the player reports (device id, expiry, logged in, token, update stamp, user id).
    using RemoteAuthApplier = std::function<void(const KugouDeviceLoginState&)>;
    KugouMusicDeviceControlService(KugouMusicApi& api, Clock& clock, QObject* parent = nullptr);
    void useRemoteAuthApplier(RemoteAuthApplier applier) { m_applyRemoteAuth = std::move(applier); }

    // A play's reply: the player's answer, or none (nothing sent, or no answer); a request that
    // never got its answer says why (Timeout, Connection).
    struct PlayReply : std::optional<QJsonObject> {
        using std::optional<QJsonObject>::optional;
        PlayReply(std::optional<QJsonObject> answer = std::nullopt) : std::optional<QJsonObject>(std::move(answer)) {}
        OutcomeKind unanswered = OutcomeKind::None;
    };

    static inline const QString kBuffering = QStringLiteral("弱网下歌曲仍在缓冲，请稍候");
    static inline const QString kSwitching = QStringLiteral("正在切换歌曲，请稍候");
    static inline const QString kEmptyQueue = QStringLiteral("未找到可播放歌曲，请检查设备网络后重试");
    static inline const QString kListAddPending = QStringLiteral("添加指令已发送，请稍候");
    static constexpr qint64 kPollIntervalMs = 800;
    static constexpr qint64 kConfirmWindowMs = 20'000;
    static constexpr qint64 kFirstResendMs = 3'000;
    static constexpr qint64 kNextResendMs = 4'000;

    // None: nothing sent, or no answer.
    QCoro::Task<PlayReply> playTrackList(QList<KugouDeviceTrack> tracks, int startIndex,
                                                          std::optional<KugouDeviceSource> source,
                                                          std::optional<KugouDeviceCard> card = std::nullopt,
                                                          QString defaultAlbum = {}, QString defaultCoverUrl = {});
    QCoro::Task<PlayReply> playCollection(KugouDeviceCard card, QString defaultAlbum,
                                                           QString defaultCoverUrl, KugouDeviceSource source);
    void invalidatePendingPlayback();
    bool hasPendingPlayback() const { return !m_pendingRequestId.isEmpty(); }

    QCoro::Task<KugouDeviceLoginState> checkLogin(bool forceRefresh = false);
    QCoro::Task<std::optional<QJsonObject>> addSingleToCurrentPlaylist(KugouDeviceTrack track);
    QCoro::Task<std::optional<QJsonObject>> addCollectionToCurrentPlaylist(KugouDeviceCard card, QString defaultAlbum,
                                                                           QString defaultCoverUrl,
                                                                           KugouDeviceSource source);
    // The player's default quality and what it offers; none without a usable answer.
    QCoro::Task<std::optional<KugouMusicQualityState>> fetchQuality(std::optional<QString> ip = std::nullopt);
    QCoro::Task<std::optional<KugouMusicQualityState>> setQuality(QString qualityKey);
    // The playing track switched; a refusal, or an answer still naming another quality, is a failure.
    using TrackQuality = Expected<std::optional<KugouMusicQualityState>, KugouCurrentTrackQualityFailure>;
    QCoro::Task<TrackQuality> setCurrentTrackQuality(QString qualityKey, std::optional<QString> ip = std::nullopt);

    static bool isSuccess(const std::optional<QJsonObject>& reply);
    // A play's answer as every Kugou play reads it: a request that never got its answer fails as
    // that (timed out, connection lost), none at all as an unreachable player, never as a refusal;
    // a player signed out of Kugou (401, "未登录") is not signed in; any other refusal keeps the
    // player's words or `fallback`.
    static Outcome<> playAnswer(const PlayReply& reply, const QString& fallback);
    // A play request's result as its reply: the player's answer, else none and why.
    static PlayReply playReplyOf(const ApiResult<DeviceServiceReply>& result);
    static QString messageOf(const std::optional<QJsonObject>& reply, const QString& fallback);
    static bool isPending(const QJsonObject& reply);
    static KugouDeviceLoginState parseLoginState(const QJsonObject& reply);
    static bool isAuthoritative(const QJsonObject& reply, const KugouDeviceLoginState& state);
    static std::optional<QJsonObject> normalizeListAddResponse(const std::optional<QJsonObject>& reply,
                                                               const QString& requestId);

    // The search hits' queue: an outcome for the results page.
    QCoro::Task<Outcome<>> playTrackList(QList<KugouQueueTrack> tracks, int index, KugouQueueOrigin origin,
                                         KugouQueueTrack card, QString defaultAlbum, QString defaultCoverUrl) override;
    static KugouDeviceTrack deviceTrack(const KugouQueueTrack& track);

signals:
    void pendingPlaybackChanged();

private:
    QString buildRequestId(const QString& seed) const;
    QCoro::Task<PlayReply> send(quint64 generation, QString requestId, QString reason,
                                                 QJsonObject card, int index, QString defaultAlbum,
                                                 QString defaultCoverUrl, QJsonObject source, QJsonArray tracks);
    bool isCurrent(quint64 generation, const QString& requestId) const;
    void clearPending();

    KugouMusicApi& m_api;
    Clock& m_clock;
    RemoteAuthApplier m_applyRemoteAuth;
    QString m_pendingRequestId;
    quint64 m_playGeneration = 0;
    std::optional<CancelToken> m_playCancelToken;
};
