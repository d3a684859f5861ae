#pragma once
#include <memory>
#include "app_export.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include <QJsonObject>
#include <functional>
#include <optional>

class Clock;

// Hands NetEase songs to the player ("/netease/music/single"): a list goes in
// a first batch of 25 and further batches of 20, 1200 ms apart; a newer list
// play supersedes one in flight (409, nothing more sent). A start past the
// first batch sends the list rotated, the tapped song first, so the player
// starts on it. A reply counts when the player took the list (code 1 or 200)
// or accepted it before closing early (code 100, "accepted"). With a feedback,
// the tapped song is pending from before the send until a refusal ends it.
// Firmware from 1.0.6 on plays a collection by its id (a source card); from
// 1.0.7 a heart-mode snapshot queue, from 1.0.8 a hi-fi one. The firmware's
// sign is read once per player (a switch forgets it) and any other answer
// means the older forms.
class APP_EXPORT NetEaseDeviceControl final : public NetEaseQueueHandOver {
public:
    static constexpr int kFirstBatch = 25;
    static constexpr int kLaterBatch = 20;
    static constexpr qint64 kBatchGapMs = 1'200;
    static constexpr int kAppendChunk = 10;
    static constexpr int kSnapshotMost = 12;

    // The collection a song is played from.
    struct Source {
        QString id;
        QString category;  // one of the 14 categories, else none is used
        QString title;
        QString subtitle;
        QString coverUrl;
    };
    // Asked with the start song when the player refused the first batch: true goes on.
    using AppendOnFailure = std::function<QCoro::Task<bool>(NetEaseQueueCard)>;
    struct ListPlay {
        int currentIndex = 0;
        QString defaultAlbum;
        QString defaultCoverUrl;
        AppendOnFailure appendOnFailure;
        bool useCorrelatedResultV2 = false;
    };

    NetEaseDeviceControl(NeteaseMusicApi& player, Clock& clock) : m_player(player), m_clock(clock) {}
    // A list play still waiting (a batch gap, the check after a refusal) ends there once this is gone.
    ~NetEaseDeviceControl() override { *m_alive = false; }
    // The service's pending play each hand-over starts (by the song's id; its token back) and
    // ends without a word when refused (the caller says why).
    struct Feedback {
        std::function<quint64(const QString& songId)> begin;
        std::function<void(quint64 token)> drop;
    };
    void useFeedback(Feedback feedback) { m_feedback = std::move(feedback); }

    QCoro::Task<Outcome<>> playListFromCards(QList<NetEaseQueueCard> cards, int currentIndex,
                                             bool useCorrelatedResultV2) override;
    QCoro::Task<Outcome<>> playSingleFromCard(NetEaseQueueCard card) override;
    QCoro::Task<Outcome<>> playList(QList<NetEaseQueueCard> cards, ListPlay play);
    // By the collection's id when the firmware can and the source is whole; else the legacy single play.
    QCoro::Task<Outcome<>> playSingleFromSource(NetEaseQueueCard card, Source source, bool forceLegacy = false);
    QCoro::Task<Outcome<>> playCollectionFromSource(QList<NetEaseQueueCard> songs, Source source,
                                                    AppendOnFailure appendOnFailure = {});
    // At most 12 unique songs, the tapped one "selected"; older firmware plays the song alone.
    QCoro::Task<Outcome<>> playHeartSongFromSnapshot(NetEaseQueueCard tapped, QList<NetEaseQueueCard> songs,
                                                     QString sourceId, QString title);
    QCoro::Task<Outcome<>> playHifiSongFromSnapshot(NetEaseQueueCard tapped, QList<NetEaseQueueCard> cards,
                                                    QString category, QString title);

    // ---- the player's queue ----------------------------------------------------
    // The player's own words on success (may be empty).
    QCoro::Task<Outcome<QString>> addSingleToCurrentPlaylist(NetEaseQueueCard card);
    // Chunks of 10, each song with its 1-based place in `cards`; the first refusal ends it.
    QCoro::Task<Outcome<>> addListToCurrentPlaylist(QList<NetEaseQueueCard> cards);
    QCoro::Task<Outcome<>> addCollectionToCurrentPlaylistFromSource(Source source);

    // ---- firmware ----------------------------------------------------------------
    QCoro::Task<bool> supportsSourceIdPlayMode();
    QCoro::Task<bool> supportsSnapshotQueueMode();
    QCoro::Task<bool> supportsHifiSnapshotQueueMode();
    void clearDeviceCapabilityCache();
    std::optional<QString> deviceSign() const { return m_sign; }

    static bool isSuccess(const QJsonObject& reply);
    static bool isAccepted(const QJsonObject& reply);
    // How the player took a request: confirmed (code 1 or 200), or accepted before an early close (code 100);
    // its own words either way.
    struct Taken {
        bool confirmed = true;
        QString said;
    };
    using Answer = Outcome<Taken>;
    // A play's answer straight from its request. A refusal keeps the player's words (of a failed request, those
    // in its body, else the request's own); a 401 or the player's "not signed in" word asks for its sign-in.
    static Answer playAnswerOf(const NeteaseMusicApi::Result& result);
    // An append's answer: a refusal keeps the player's words, a failed request its own; none asks for a sign-in.
    static Answer appendAnswerOf(const NeteaseMusicApi::Result& result);
    // A valid category trimmed (exact case), else empty.
    static QString normalizeSourceCategory(const QString& category);
    static bool isHifiCategory(const QString& category);
    // "1.0.6" and the like; anything else (a suffix, blank) is none.
    static std::optional<QString> semanticVersion(const QString& sign);

private:
    // Reads the firmware sign from a login reply; whether plays by the collection's id are open.
    bool adoptSign(const QJsonObject& raw);
    struct Send {
        NeteaseMusicApi::PlayCard card;  // its id names the request
        QList<NeteaseMusicApi::PlayTrack> tracks;
        QString defaultCoverUrl;
        QString defaultAlbum;
        int currentIndex = 0;
        bool correlatedV2 = false;
    };
    struct Snapshot {
        NetEaseQueueCard tapped;
        QList<NetEaseQueueCard> selection;  // unique songs, at most 12
        QString category;
        QString sourceId;  // the heart playlist's
        QString title;
        bool hifi = false;
    };
    static bool confirmed(const Answer& answer) { return answer.ok() && answer->confirmed; }
    static Outcome<> doneOf(const Answer& answer) { return answer.ok() ? Outcome<>() : Outcome<>(answer.failure()); }
    QString requestId(const QString& songId);
    QCoro::Task<Answer> send(Send request);
    QCoro::Task<Outcome<>> playSnapshot(Snapshot snapshot);
    // A list play's outcome, and whether a newer list play overtook it (its 409).
    struct ListAnswer {
        Outcome<> outcome;
        bool superseded = false;
    };
    QCoro::Task<ListAnswer> sendList(QList<NetEaseQueueCard> cards, ListPlay play);
    QCoro::Task<Answer> sendBatch(QList<NetEaseQueueCard> batch, int currentIndex, const ListPlay& play);
    QCoro::Task<Answer> sendListAdd(QString action, std::optional<NeteaseMusicApi::ListAddCard> card,
                                    QList<NeteaseMusicApi::ListAddTrack> tracks, Source source);
    // Forgets the sign and gates when the player is not the one they came from.
    void followDevice();
    QCoro::Task<bool> gate(std::optional<bool>& cached, QString least);
    quint64 beginFeedback(const NetEaseQueueCard& card);
    // A refused play ends its own pending song; a newer one stays.
    Outcome<> finishFeedback(quint64 token, const Answer& answer);
    // The pending play of `token` ends without a word: the caller says what went wrong.
    void dropFeedback(quint64 token);

    NeteaseMusicApi& m_player;
    Clock& m_clock;
    Feedback m_feedback;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    quint64 m_generation = 0;
    QString m_deviceIdentity;
    std::optional<QString> m_sign;
    std::optional<bool> m_sourceIdGate;
    std::optional<bool> m_snapshotGate;
    std::optional<bool> m_hifiSnapshotGate;
    qint64 m_lastRequestMs = 0;
    QString m_sessionId;
};
