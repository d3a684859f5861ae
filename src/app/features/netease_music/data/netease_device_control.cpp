#include "features/netease_music/data/netease_device_control.h"
#include <QJsonDocument>
#include "core/log/log_categories.h"
#include "core/async/clock.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include <QJsonArray>
#include <QPointer>

namespace {
void controlLog(const QString& line) { qCInfo(lcStreaming).noquote() << QStringLiteral("[NetEaseDeviceControl] ") + line; }

QJsonValue replyCode(const QJsonObject& reply) {
    return reply.contains(u"code") ? reply.value(u"code") : reply.value(u"status");
}

NeteaseMusicApi::PlayTrack playTrack(const NetEaseQueueCard& card) {
    NeteaseMusicApi::PlayTrack t;
    t.id = card.resolvedSongId();
    t.title = card.title;
    t.artist = card.shownArtist();
    t.coverUrl = card.coverUrl;
    return t;
}

NeteaseMusicApi::PlayCard playCard(const NetEaseQueueCard& card) {
    NeteaseMusicApi::PlayCard c;
    c.id = card.resolvedSongId();
    c.title = card.title;
    c.subtitle = card.title;
    c.imageUrl = card.coverUrl;
    c.artist = card.shownArtist();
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

namespace {
// The player refused because it is not signed in to NetEase.
bool controlAsksLogin(qint64 code, const QString& said) {
    const QString reason = said.trimmed().toLower();
    return code == 401 || reason == u"netease_login_required" || reason == u"not_login" || reason == u"not_logged_in";
}

NetEaseDeviceControl::Answer controlAnswerOfReply(const QJsonObject& reply) {
    const QString said = reply.value(u"message").toString();
    if (NetEaseDeviceControl::isSuccess(reply)) return NetEaseDeviceControl::Taken{true, said};
    if (NetEaseDeviceControl::isAccepted(reply)) return NetEaseDeviceControl::Taken{false, said};
    return Failure{OutcomeKind::Failed, said};
}

// A newer list play took over (the player's 409).
Failure controlSuperseded() { return Failure{OutcomeKind::Failed, u"superseded by a newer playback request"_qs, 409}; }
}  // namespace

NetEaseDeviceControl::Answer NetEaseDeviceControl::playAnswerOf(const NeteaseMusicApi::Result& result) {
    if (!result.ok()) {
        // The player's own refusal (a 401 that needs its login, say) is in the body of the failed reply.
        const ApiError& error = result.error;
        const QString reason = QJsonDocument::fromJson(error.body).object().value(u"message").toString();
        const QString said = reason.isEmpty() ? error.message : reason;
        if (controlAsksLogin(error.status, said)) return Failure{OutcomeKind::NotSignedIn, {}, error.status};
        return Failure{OutcomeKind::Failed, said, error.status};
    }
    const Answer answer = controlAnswerOfReply(result->raw);
    // Signed out on the player: the pages say where to sign in, not the player's reason word.
    if (!answer.ok() && controlAsksLogin(result->raw.value(u"code").toInt(), answer.message()))
        return Failure{OutcomeKind::NotSignedIn, {}};
    return answer;
}

NetEaseDeviceControl::Answer NetEaseDeviceControl::appendAnswerOf(const NeteaseMusicApi::Result& result) {
    if (!result.ok()) return Failure{OutcomeKind::Failed, result.error.message, result.error.status};
    return controlAnswerOfReply(result->raw);
}

QString NetEaseDeviceControl::requestId(const QString& songId) {
    qint64 ms = m_clock.now().toMSecsSinceEpoch();
    if (ms <= m_lastRequestMs) ms = m_lastRequestMs + 1;
    m_lastRequestMs = ms;
    return QStringLiteral("req_quorvex_%1_%2").arg(ms).arg(songId.size() > 12 ? songId.right(12) : songId);
}

QCoro::Task<NetEaseDeviceControl::Answer> NetEaseDeviceControl::send(Send request) {
    if (m_sessionId.isEmpty()) m_sessionId = QStringLiteral("quorvex_%1").arg(m_clock.uniqueWallMicros());
    const QString id = requestId(request.card.id);
    NeteaseMusicApi::PlayOptions options;
    options.clientSessionId = m_sessionId;
    options.currentIndex = request.currentIndex;
    options.defaultAlbum = request.defaultAlbum.trimmed();
    options.useCorrelatedResultV2 = request.correlatedV2;
    bool parsed = false;
    const qint64 sequence = id.split(u'_').value(2).toLongLong(&parsed);
    if (parsed && sequence > 0) options.sequence = int(sequence % 1'000'000'000);
    controlLog(QStringLiteral("play %1 (%2 tracks)").arg(id).arg(request.tracks.size()));
    const auto reply = co_await m_player.neteaseMusicPlay(request.card, request.defaultCoverUrl.trimmed(), id,
                                                          request.tracks, options);
    if (!reply.ok()) controlLog(QStringLiteral("play failed: ") + reply.error.toString());
    co_return playAnswerOf(reply);
}

QCoro::Task<NetEaseDeviceControl::Answer> NetEaseDeviceControl::sendBatch(QList<NetEaseQueueCard> batch,
                                                                         int currentIndex, const ListPlay& play) {
    currentIndex = qBound(0, currentIndex, int(batch.size()) - 1);
    const NetEaseQueueCard& current = batch.at(currentIndex);
    Send request;
    for (const NetEaseQueueCard& c : batch) request.tracks.append(playTrack(c));
    request.card = playCard(current);
    request.card.category = current.category;
    request.currentIndex = currentIndex;
    request.defaultAlbum = play.defaultAlbum;
    request.defaultCoverUrl = play.defaultCoverUrl.trimmed().isEmpty() ? current.coverUrl : play.defaultCoverUrl;
    request.correlatedV2 = play.useCorrelatedResultV2;
    co_return co_await send(std::move(request));
}

quint64 NetEaseDeviceControl::beginFeedback(const NetEaseQueueCard& card) {
    // The song prepares until the player reports it by its id (the marks end the wait).
    const QString songId = card.resolvedSongId().trimmed();
    if (!m_feedback.begin || songId.isEmpty()) return 0;
    return m_feedback.begin(songId);
}

void NetEaseDeviceControl::dropFeedback(quint64 token) {
    if (m_feedback.drop && token != 0) m_feedback.drop(token);
}

Outcome<> NetEaseDeviceControl::finishFeedback(quint64 token, const Answer& answer) {
    if (!answer.ok()) dropFeedback(token);
    return doneOf(answer);
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::playSingleFromCard(NetEaseQueueCard card) {
    if (card.resolvedSongId().isEmpty()) co_return Failure{OutcomeKind::Failed, u"empty songId"_qs};
    if (card.title.trimmed().isEmpty()) card.title = card.resolvedSongId();
    const quint64 pending = beginFeedback(card);
    Send request;
    request.card = playCard(card);
    request.tracks.append(playTrack(card));
    request.defaultCoverUrl = card.coverUrl;
    co_return finishFeedback(pending, co_await send(std::move(request)));
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::playListFromCards(QList<NetEaseQueueCard> cards, int currentIndex,
                                                               bool useCorrelatedResultV2) {
    ListPlay play;
    play.currentIndex = currentIndex;
    play.useCorrelatedResultV2 = useCorrelatedResultV2;
    return playList(std::move(cards), std::move(play));
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::playList(QList<NetEaseQueueCard> cards, ListPlay play) {
    co_return (co_await sendList(std::move(cards), std::move(play))).outcome;
}

QCoro::Task<NetEaseDeviceControl::ListAnswer> NetEaseDeviceControl::sendList(QList<NetEaseQueueCard> cards, ListPlay play) {
    const int currentIndex = play.currentIndex;
    const quint64 generation = ++m_generation;
    // A newer list play took over: the player's 409.
    const auto overtaken = [] { return ListAnswer{controlSuperseded(), true}; };
    if (cards.isEmpty()) co_return ListAnswer{Failure{OutcomeKind::Failed, u"cards is empty"_qs}};
    const NetEaseQueueCard& tapped = cards.at(qBound(0, currentIndex, int(cards.size()) - 1));
    const QString target = tapped.resolvedSongId();
    const quint64 pending = beginFeedback(tapped);
    QList<NetEaseQueueCard> kept;
    for (const NetEaseQueueCard& c : cards)
        if (!c.resolvedSongId().isEmpty() && !c.title.trimmed().isEmpty()) kept.append(c);
    if (kept.isEmpty()) {
        dropFeedback(pending);
        co_return ListAnswer{Failure{OutcomeKind::Failed, u"normalized cards is empty"_qs}};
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
    const std::shared_ptr<bool> alive = m_alive;
    Answer reply = co_await sendBatch(kept.mid(0, kFirstBatch), start, play);
    // A superseded play leaves the pending song to the newer one.
    if (generation != m_generation) co_return overtaken();
    if (!confirmed(reply)) {
        const bool goOn = play.appendOnFailure && co_await play.appendOnFailure(kept.at(start));
        if (!*alive) co_return ListAnswer{Failure{OutcomeKind::Cancelled}};
        if (generation != m_generation) co_return overtaken();
        if (!goOn) co_return ListAnswer{finishFeedback(pending, reply)};
    }
    for (int from = kFirstBatch; from < kept.size(); from += kLaterBatch) {
        co_await m_clock.sleep(kBatchGapMs);
        if (!*alive) co_return ListAnswer{Failure{OutcomeKind::Cancelled}};
        if (generation != m_generation) co_return overtaken();
        controlLog(QStringLiteral("batch %1-%2 of %3").arg(from + 1).arg(qMin(from + kLaterBatch, int(kept.size()))).arg(kept.size()));
        reply = co_await sendBatch(kept.mid(from, kLaterBatch), 0, play);
        if (generation != m_generation) co_return overtaken();
        if (!confirmed(reply)) break;
    }
    co_return ListAnswer{finishFeedback(pending, reply)};
}
