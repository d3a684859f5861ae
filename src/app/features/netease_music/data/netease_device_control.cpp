#include "features/netease_music/data/netease_device_control.h"
#include "core/async/clock.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_playback_feedback.h"
#include <QJsonArray>
#include <QPointer>

namespace {
void controlLog(const QString& line) { qInfo().noquote() << QStringLiteral("[NetEaseDeviceControl] ") + line; }

QJsonValue replyCode(const QJsonObject& reply) {
    return reply.contains(u"code") ? reply.value(u"code") : reply.value(u"status");
}

QJsonObject playTrack(const NetEaseQueueCard& card) {
    QJsonObject t{{u"id"_qs, card.resolvedSongId()}, {u"title"_qs, card.title.trimmed()}};
    const QString artist = card.artistName.trimmed().isEmpty() ? card.subtitle.trimmed() : card.artistName.trimmed();
    if (!artist.isEmpty()) t.insert(u"artist"_qs, artist);
    if (!card.coverUrl.trimmed().isEmpty()) t.insert(u"coverUrl"_qs, card.coverUrl.trimmed());
    return t;
}

QJsonObject playCard(const NetEaseQueueCard& card) {
    const QString id = card.resolvedSongId();
    QJsonObject c{{u"id"_qs, id}, {u"extSongId"_qs, id}, {u"title"_qs, card.title.trimmed()},
                  {u"subtitle"_qs, card.title.trimmed()}};
    if (!card.coverUrl.trimmed().isEmpty()) c.insert(u"imageUrl"_qs, card.coverUrl.trimmed());
    const QString artist = card.artistName.trimmed().isEmpty() ? card.subtitle.trimmed() : card.artistName.trimmed();
    if (!artist.isEmpty()) c.insert(u"artist"_qs, artist);
    return c;
}
}  // namespace

bool NetEaseDeviceControl::isSuccess(const QJsonObject& reply) {
    const qint64 code = NetEaseOpenApiClient::asInt(replyCode(reply));
    return code == 1 || code == 200;
}

bool NetEaseDeviceControl::isAccepted(const QJsonObject& reply) {
    return reply.value(u"accepted").isBool() && reply.value(u"accepted").toBool() &&
           NetEaseOpenApiClient::asInt(replyCode(reply)) == 100;
}

QJsonObject NetEaseDeviceControl::superseded() {
    return {{u"code"_qs, 409}, {u"status"_qs, 409}, {u"message"_qs, u"superseded by a newer playback request"_qs}};
}

QString NetEaseDeviceControl::requestId(const QString& songId) {
    qint64 ms = m_clock.now().toMSecsSinceEpoch();
    if (ms <= m_lastRequestMs) ms = m_lastRequestMs + 1;
    m_lastRequestMs = ms;
    return QStringLiteral("req_quorvex_%1_%2").arg(ms).arg(songId.size() > 12 ? songId.right(12) : songId);
}

QCoro::Task<QJsonObject> NetEaseDeviceControl::sendBatch(QList<NetEaseQueueCard> batch, int currentIndex,
                                                         bool correlatedV2) {
    if (m_sessionId.isEmpty()) m_sessionId = QStringLiteral("quorvex_%1").arg(m_clock.uniqueWallMicros());
    currentIndex = qBound(0, currentIndex, int(batch.size()) - 1);
    const NetEaseQueueCard& current = batch.at(currentIndex);
    QJsonArray tracks;
    for (const NetEaseQueueCard& c : batch) tracks.append(playTrack(c));
    const QString id = requestId(current.resolvedSongId());
    NeteaseMusicApi::PlayOptions options;
    options.clientSessionId = m_sessionId;
    options.currentIndex = currentIndex;
    options.useCorrelatedResultV2 = correlatedV2;
    bool parsed = false;
    const qint64 sequence = id.split(u'_').value(2).toLongLong(&parsed);
    if (parsed && sequence > 0) options.sequence = int(sequence % 1'000'000'000);
    const auto reply = co_await m_player.neteaseMusicPlay(playCard(current), current.coverUrl.trimmed(), id,
                                                          tracks, options);
    if (!reply.ok()) {
        controlLog(QStringLiteral("play failed: ") + reply.error.toString());
        co_return QJsonObject{{u"code"_qs, -1}, {u"message"_qs, reply.error.message}};
    }
    QJsonObject raw = reply->raw;
    co_return raw;
}

namespace {
Outcome<> playOutcome(const QJsonObject& reply) {
    if (NetEaseDeviceControl::isSuccess(reply) || NetEaseDeviceControl::isAccepted(reply)) return {};
    return Failure{OutcomeKind::Failed, reply.value(u"message").toString()};
}
}  // namespace

qint64 NetEaseDeviceControl::beginFeedback(const NetEaseQueueCard& card) {
    if (!m_feedback) return 0;
    const QString artist = card.artistName.trimmed().isEmpty() ? card.subtitle : card.artistName;
    return m_feedback->begin(card.resolvedSongId(), card.title, artist);
}

Outcome<> NetEaseDeviceControl::finishFeedback(qint64 id, const QJsonObject& reply) {
    Outcome<> outcome = playOutcome(reply);
    if (!outcome.ok() && m_feedback) m_feedback->clear(id);
    return outcome;
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::playSingleFromCard(NetEaseQueueCard card) {
    if (card.resolvedSongId().isEmpty()) co_return Failure{OutcomeKind::Failed, u"empty songId"_qs};
    if (card.title.trimmed().isEmpty()) card.title = card.resolvedSongId();
    const qint64 pending = beginFeedback(card);
    co_return finishFeedback(pending, co_await sendBatch({card}, 0, false));
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::playListFromCards(QList<NetEaseQueueCard> cards, int currentIndex,
                                                               bool useCorrelatedResultV2) {
    const quint64 generation = ++m_generation;
    const auto answer = playOutcome;
    if (cards.isEmpty()) co_return Failure{OutcomeKind::Failed, u"cards is empty"_qs};
    const NetEaseQueueCard& tapped = cards.at(qBound(0, currentIndex, int(cards.size()) - 1));
    const QString target = tapped.resolvedSongId();
    const qint64 pending = beginFeedback(tapped);
    QList<NetEaseQueueCard> kept;
    for (const NetEaseQueueCard& c : cards)
        if (!c.resolvedSongId().isEmpty() && !c.title.trimmed().isEmpty()) kept.append(c);
    if (kept.isEmpty()) {
        if (m_feedback) m_feedback->clear(pending);
        co_return Failure{OutcomeKind::Failed, u"normalized cards is empty"_qs};
    }
    int start = 0;
    for (int i = 0; i < kept.size(); ++i)
        if (kept.at(i).resolvedSongId() == target) {
            start = i;
            break;
        }
    if (start >= kFirstBatch) {
        // The first batch could not hold the tapped song: it leads, the list follows round.
        kept = kept.mid(start) + kept.mid(0, start);
        start = 0;
    }
    QJsonObject reply = co_await sendBatch(kept.mid(0, kFirstBatch), start, useCorrelatedResultV2);
    // A superseded play leaves the pending song to the newer one.
    if (generation != m_generation) co_return answer(superseded());
    if (!isSuccess(reply)) co_return finishFeedback(pending, reply);
    for (int from = kFirstBatch; from < kept.size(); from += kLaterBatch) {
        co_await m_clock.sleep(kBatchGapMs);
        if (generation != m_generation) co_return answer(superseded());
        controlLog(QStringLiteral("batch %1-%2 of %3").arg(from + 1).arg(qMin(from + kLaterBatch, int(kept.size()))).arg(kept.size()));
        reply = co_await sendBatch(kept.mid(from, kLaterBatch), 0, useCorrelatedResultV2);
        if (generation != m_generation) co_return answer(superseded());
        if (!isSuccess(reply)) break;
    }
    co_return finishFeedback(pending, reply);
}
