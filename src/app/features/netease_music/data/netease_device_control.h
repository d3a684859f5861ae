#pragma once
#include "app_export.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include <QJsonObject>

class Clock;
class NeteaseMusicApi;
class NetEasePlaybackFeedback;

// Hands NetEase songs to the player ("/netease/music/single"): a list goes in
// a first batch of 25 and further batches of 20, 1200 ms apart; a newer list
// play supersedes one in flight (409, nothing more sent). A start past the
// first batch sends the list rotated, the tapped song first, so the player
// starts on it. A reply counts when the player took the list (code 1 or 200)
// or accepted it before closing early (code 100, "accepted"). With a feedback,
// the tapped song is pending from before the send until a refusal ends it.
class APP_EXPORT NetEaseDeviceControl final : public NetEaseQueueHandOver {
public:
    static constexpr int kFirstBatch = 25;
    static constexpr int kLaterBatch = 20;
    static constexpr qint64 kBatchGapMs = 1'200;

    NetEaseDeviceControl(NeteaseMusicApi& player, Clock& clock) : m_player(player), m_clock(clock) {}
    void useFeedback(NetEasePlaybackFeedback& feedback) { m_feedback = &feedback; }

    QCoro::Task<Outcome<>> playListFromCards(QList<NetEaseQueueCard> cards, int currentIndex,
                                             bool useCorrelatedResultV2) override;
    QCoro::Task<Outcome<>> playSingleFromCard(NetEaseQueueCard card) override;

    static bool isSuccess(const QJsonObject& reply);
    static bool isAccepted(const QJsonObject& reply);
    static QJsonObject superseded();

private:
    QString requestId(const QString& songId);
    QCoro::Task<QJsonObject> sendBatch(QList<NetEaseQueueCard> batch, int currentIndex, bool correlatedV2);
    qint64 beginFeedback(const NetEaseQueueCard& card);
    // A refused play ends its own pending song; a newer one stays.
    Outcome<> finishFeedback(qint64 id, const QJsonObject& reply);

    NeteaseMusicApi& m_player;
    Clock& m_clock;
    NetEasePlaybackFeedback* m_feedback = nullptr;
    quint64 m_generation = 0;
    qint64 m_lastRequestMs = 0;
    QString m_sessionId;
};
