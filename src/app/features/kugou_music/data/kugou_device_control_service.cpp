/*
 * Drives Kugou playback, queue additions, login checks and quality settings on the player, and
 * turns its loosely shaped JSON replies into typed results. A play request is sent once; if the
 * player answers that it is still pending, the code polls for the result and resends a limited
 * number of times until a final reply or the end of the confirmation window. One play is current
 * at a time, identified by m_playGeneration together with m_pendingRequestId. A newer play or an
 * invalidation raises the generation, and older coroutines notice this after their next await and
 * stop touching shared state.
 */
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/streaming_route_call.h"
#include "features/kugou_music/data/kugou_music_api.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include <QJsonArray>
#include <QPointer>

namespace {
using R = KugouValueReaders;
const QString kDeviceControlTag = QStringLiteral("[KugouMusicDeviceControlService] ");

// Replies can carry login tokens, so the log gets the masked form of the body.
QString shown(const std::optional<QJsonObject>& reply) {
    return reply ? StreamingRouteCall::logJson(*reply, StreamingRouteCall::BodyLog::Masked) : QStringLiteral("null");
}

QJsonObject dataOf(const QJsonObject& reply) { return R::asMap(reply.value(QStringLiteral("data"))); }

QString messageText(const QJsonObject& reply) {
    return R::firstNonEmpty({reply.value("message"), reply.value("msg"), reply.value("error_msg")});
}

// Looks inside data before the top level, in both spellings. Passing an empty fallback turns this
// into a test of whether the reply names an id at all.
QString requestIdOf(const QJsonObject& reply, const QString& fallback) {
    const QJsonObject data = dataOf(reply);
    const QString id = R::firstNonEmpty({data.value("requestId"), data.value("request_id"), reply.value("requestId"),
                                      reply.value("request_id")});
    return id.isEmpty() ? fallback : id;
}

QString playbackStateOf(const QJsonObject& reply) {
    const QJsonObject data = dataOf(reply);
    return R::firstNonEmpty({data.value("playbackState"), data.value("playback_state"), reply.value("playbackState"),
                          reply.value("playback_state")})
        .toLower();
}

// Tells "the player has no result for this id yet" from a real 404 answer. An error state or
// empty_queue is a real answer and ends the polling. Otherwise a 404 with empty data or no message
// is a miss, and so is one whose message is in the list below. A 404 with filled data and the
// message "not_found" is a miss, for example, while the same reply with another text is taken as
// final.
bool isResultCacheMiss(const QJsonObject& result) {
    if (R::asString(result.value("code")) != u"404") return false;
    const QString message = messageText(result).toLower();
    if (playbackStateOf(result) == u"error" || message == u"empty_queue") return false;
    if (dataOf(result).isEmpty() || message.isEmpty()) return true;
    return message == u"not_found" || message == u"result_not_found" || message == u"request_not_found" ||
           message == u"cache_miss";
}

// Lays the given fields over a copy of the reply: same-named fields are replaced and the rest
// survive, so details the player sent remain available to the caller.
QJsonObject withData(QJsonObject reply, const QList<QPair<QString, QJsonValue>>& top,
                     const QList<QPair<QString, QJsonValue>>& inData) {
    QJsonObject data = dataOf(reply);
    for (const auto& [k, v] : top) reply.insert(k, v);
    for (const auto& [k, v] : inData) data.insert(k, v);
    reply.insert(QStringLiteral("data"), data);
    return reply;
}

// The answer when the confirmation window closes without a final result. Code 100 makes isPending,
// and through it isSuccess, accept the reply, so a slow start is not reported as a failure.
QJsonObject bufferedTimeout(const QJsonObject& reply, const QString& requestId) {
    return withData(reply, {{"code", 100}, {"message", KugouMusicDeviceControlService::kBuffering}},
                    {{"requestId", requestId}, {"playbackState", "buffering"}, {"isPending", true},
                     {"isBuffering", true}, {"pollTimeout", true}});
}

// The answer for a play that a newer one has replaced. It carries code 200 so the caller shows no
// error, and the stale mark lets it be told from a confirmed start.
QJsonObject staleSuccess(const QJsonObject& reply, const QString& requestId) {
    return withData(reply, {{"code", 200}, {"message", "play_success"}},
                    {{"requestId", requestId}, {"playbackState", "stale"}, {"isPending", false},
                     {"isBuffering", false}, {"stale", true}});
}

std::optional<QJsonObject> deviceReplyOf(const ApiResult<DeviceServiceReply>& result) {
    if (!result.ok()) return std::nullopt;
    return result->raw;
}
}  // namespace

KugouMusicDeviceControlService::KugouMusicDeviceControlService(KugouMusicApi& api, Clock& clock, QObject* parent)
    : QObject(parent), m_api(api), m_clock(clock) {}

// Combines the clock's milliseconds with at most the last 12 characters of the trimmed seed. The
// seed "1234567890ABCDEF" contributes "567890ABCDEF".
QString KugouMusicDeviceControlService::buildRequestId(const QString& seed) const {
    QString s = seed.trimmed();
    if (s.size() > 12) s = s.right(12);
    return QStringLiteral("kg_quorvex_") + QString::number(m_clock.now().toMSecsSinceEpoch()) + u'_' + s;
}

// The player can signal pending in several ways, and one is enough: a state word, a true flag
// inside data, code 100, or an "accepted" message. The flags are read from data alone, not from
// the top level.
bool KugouMusicDeviceControlService::isPending(const QJsonObject& reply) {
    const QString state = playbackStateOf(reply);
    if (state == u"buffering" || state == u"pending" || state == u"preparing") return true;
    const QJsonObject data = dataOf(reply);
    for (const char* key : {"isPending", "pending", "metadataPending", "isBuffering"})
        if (R::asBool(data.value(QLatin1String(key)))) return true;
    if (R::asString(reply.value("code")) == u"100") return true;
    // An accepted message counts only when the reply names a request id itself; with the empty
    // fallback, a reply without one fails this test.
    return messageText(reply).toLower() == u"accepted" && !requestIdOf(reply, {}).isEmpty();
}

// Pending is tested before the code, so a reply that is still buffering counts as success whatever
// its code says.
bool KugouMusicDeviceControlService::isSuccess(const std::optional<QJsonObject>& reply) {
    if (!reply) return false;
    if (isPending(*reply)) return true;
    return R::isSuccessCode(reply->value("code"));
}

// The order matters: success and pending first, then no reply at all, then an expired login, and
// last a plain refusal. Without a reply, the kind kept by playReplyOf is used, or NotConnected if
// none was recorded.
Outcome<> KugouMusicDeviceControlService::playAnswer(const PlayReply& reply, const QString& fallback) {
    if (isSuccess(reply)) return {};
    if (!reply) return Failure{reply.unanswered != OutcomeKind::None ? reply.unanswered : OutcomeKind::NotConnected, {}};
    const QString said = messageOf(reply, QString());
    // The player holds no Kugou login: the listener is asked to sign in, not told to try again.
    if (KugouPlatformClient::isAuthInvalidResponse(reply->value("code").toVariant().toLongLong(), said))
        return Failure{OutcomeKind::NotSignedIn, said};
    return Failure{OutcomeKind::Refused, said.isEmpty() ? fallback : said};
}

// Keeps the reason a call went unanswered beside the empty reply; a bare nullopt would lose it
// before playAnswer can report it.
KugouMusicDeviceControlService::PlayReply KugouMusicDeviceControlService::playReplyOf(
    const ApiResult<DeviceServiceReply>& result) {
    if (result.ok()) return result->raw;
    PlayReply none;
    if (const auto unanswered = ApiOutcome::unanswered(result.error)) none.unanswered = unanswered->kind;
    return none;
}

// Picks the text for the listener. Protocol words are translated: "accepted" or "pending" on a
// pending reply becomes kSwitching, and "empty_queue" becomes kEmptyQueue. Other messages pass
// through unchanged. Without a message, a pending reply still gives kSwitching, and a data field
// holding plain text is tried before the fallback.
QString KugouMusicDeviceControlService::messageOf(const std::optional<QJsonObject>& reply, const QString& fallback) {
    if (!reply) return fallback;
    const bool pending = isPending(*reply);
    const QString message = messageText(*reply);
    if (!message.isEmpty()) {
        const QString lower = message.toLower();
        if (pending && (lower == u"accepted" || lower == u"pending")) return kSwitching;
        if (lower == u"empty_queue") return kEmptyQueue;
        return message;
    }
    if (pending) return kSwitching;
    const QJsonValue data = reply->value("data");
    if (data.isString() && !data.toString().trimmed().isEmpty()) return data.toString().trimmed();
    return fallback;
}

// Both parts must match: the generation changes when a newer play starts, and the id is emptied
// when the pending state is cleared.
bool KugouMusicDeviceControlService::isCurrent(quint64 generation, const QString& requestId) const {
    return m_playGeneration == generation && m_pendingRequestId == requestId;
}

// Drops the token without cancelling it; invalidatePendingPlayback cancels first where that is
// wanted. The signal is sent only if an id was pending, so repeated calls stay quiet.
void KugouMusicDeviceControlService::clearPending() {
    const bool had = !m_pendingRequestId.isEmpty();
    m_pendingRequestId.clear();
    m_playCancelToken.reset();
    if (had) emit pendingPlaybackChanged();
}

void KugouMusicDeviceControlService::invalidatePendingPlayback() {
    // Raised before the cancel, so a coroutine woken by it already finds its generation outdated.
    ++m_playGeneration;
    if (m_playCancelToken) m_playCancelToken->cancel(QStringLiteral("播放请求已失效"));
    clearPending();
}

// Sends one play request, first try or resend. It returns nullopt both when the generation has
// moved on and when the player did not answer, so callers check the generation themselves to tell
// the two apart. The parameters are taken by value because they must last across the await.
QCoro::Task<KugouMusicDeviceControlService::PlayReply> KugouMusicDeviceControlService::send(
    quint64 generation, QString requestId, QString reason, QJsonObject card, int index, QString defaultAlbum,
    QString defaultCoverUrl, QJsonObject source, QJsonArray tracks) {
    if (m_playGeneration != generation) co_return std::nullopt;
    if (reason != u"initial")
        qCInfo(lcData).noquote() << kDeviceControlTag + QStringLiteral("resend pending play request requestId=") + requestId +
                                        QStringLiteral(" reason=") + reason;
    QPointer<KugouMusicDeviceControlService> self(this);
    const CancelToken token = m_playCancelToken.value_or(CancelToken());
    const auto result = co_await m_api.kugouMusicPlay(token, card, index, defaultAlbum, defaultCoverUrl, std::nullopt,
                                                      requestId, source, tracks);
    // The pointer is tested first: after the await the service may be gone, and reading
    // m_playGeneration would then touch freed memory.
    if (!self || m_playGeneration != generation) co_return std::nullopt;
    const PlayReply reply = playReplyOf(result);
    qCInfo(lcData).noquote() << kDeviceControlTag + QStringLiteral("kugouMusicPlay result(") + reason + QStringLiteral("): ") +
                                    shown(reply);
    co_return reply;
}

// Starts a play and follows it to a final reply, a timeout or its replacement by a newer one.
// Returns nullopt when no track is valid, when the service is destroyed, or when the first send
// goes unanswered.
QCoro::Task<KugouMusicDeviceControlService::PlayReply> KugouMusicDeviceControlService::playTrackList(
    QList<KugouDeviceTrack> tracks, int startIndex, std::optional<KugouDeviceSource> source,
    std::optional<KugouDeviceCard> card, QString defaultAlbum, QString defaultCoverUrl) {
    QList<KugouDeviceTrack> valid;
    for (const KugouDeviceTrack& t : tracks)
        if (t.isValid()) valid.append(t);
    if (valid.isEmpty()) {
        qCInfo(lcData).noquote() << kDeviceControlTag + QStringLiteral("play aborted: empty tracks");
        co_return std::nullopt;
    }
    // The empty check above keeps the upper bound at zero or more, as std::clamp requires. With
    // three valid tracks, 7 becomes 2 and -1 becomes 0.
    const int index = std::clamp(startIndex, 0, int(valid.size()) - 1);
    const QString requestId = buildRequestId(valid.at(index).id);
    // From here on the earlier play is outdated. Its generation is overtaken before its token is
    // cancelled, and the new token and id are in place before listeners hear of the change.
    const quint64 g = ++m_playGeneration;
    if (m_playCancelToken) m_playCancelToken->cancel(QStringLiteral("播放请求已失效"));
    m_playCancelToken = CancelToken();
    m_pendingRequestId = requestId;
    emit pendingPlaybackChanged();

    const QJsonObject sourceJson = source ? source->toJson() : QJsonObject{};
    const QJsonObject cardJson = card ? card->toJson() : QJsonObject{};
    QJsonArray trackJson;
    for (const KugouDeviceTrack& t : valid) trackJson.append(t.toJson());
    defaultAlbum = defaultAlbum.trimmed();
    defaultCoverUrl = defaultCoverUrl.trimmed();
    // A plain lambda, not a coroutine: its captures are copied into the parameters of send. Each
    // resend therefore repeats the same payload, generation and original request id, with just the
    // reason differing.
    auto sendNow = [=, this](const QString& reason) {
        return send(g, requestId, reason, cardJson, index, defaultAlbum, defaultCoverUrl, sourceJson, trackJson);
    };

    QPointer<KugouMusicDeviceControlService> self(this);
    const PlayReply first = co_await sendNow(QStringLiteral("initial"));
    if (!self) co_return std::nullopt;
    // send returned nothing because a newer play took over, not because the player failed, so this
    // is answered as stale. It has to come before the check for an empty first reply.
    if (m_playGeneration != g) co_return staleSuccess(QJsonObject{}, requestId);
    // The player may answer with an id of its own. Polling and the isCurrent checks use that one,
    // or ours if it sent none.
    const QString resultId = first ? requestIdOf(*first, requestId) : requestId;
    // Either no answer came or the reply is already final, so there is nothing to confirm.
    if (!first || !isPending(*first)) {
        clearPending();
        co_return first;
    }
    m_pendingRequestId = resultId;

    // Confirmation: poll the result, resend while the player stays pending.
    const qint64 deadline = m_clock.nowMs() + kConfirmWindowMs;
    qint64 nextResend = m_clock.nowMs() + kFirstResendMs;
    int resends = 0;
    QJsonObject last = *first;
    // Clears the pending state only while this play still owns it; otherwise it would wipe the id
    // and token of a newer one.
    auto finish = [&](const QJsonObject& reply) {
        if (isCurrent(g, resultId)) clearPending();
        qCInfo(lcData).noquote() << kDeviceControlTag + QStringLiteral("kugouMusicPlay final result: ") + shown(reply);
        return reply;
    };
    // Each round sleeps, polls, and perhaps resends. After each await the service is checked for
    // existence first and then for a newer play, as either can change while suspended.
    while (m_clock.nowMs() < deadline) {
        if (!isCurrent(g, resultId)) co_return staleSuccess(*first, resultId);
        co_await m_clock.sleep(kPollIntervalMs);
        if (!self) co_return std::nullopt;
        if (!isCurrent(g, resultId)) co_return staleSuccess(*first, resultId);
        const auto polled = deviceReplyOf(co_await m_api.kugouMusicPlayResult(resultId));
        if (!self) co_return std::nullopt;
        if (!isCurrent(g, resultId)) co_return staleSuccess(*first, resultId);
        // No answer or a cache miss says nothing about the play, so the last known reply is kept
        // and polling goes on. A reply that is not pending ends the loop, whether it reports
        // success or an error.
        if (polled && !isResultCacheMiss(*polled)) {
            qCInfo(lcData).noquote() << kDeviceControlTag + QStringLiteral("poll play result: ") + shown(polled);
            if (!isPending(*polled)) co_return finish(*polled);
            last = *polled;
        }
        // At most two resends go out: the first once kFirstResendMs has passed, the second no
        // sooner than kNextResendMs after the first.
        if (resends >= 2 || m_clock.nowMs() <= nextResend || !isPending(last)) continue;
        nextResend = m_clock.nowMs() + kNextResendMs;
        ++resends;
        const auto again = co_await sendNow(QStringLiteral("pending_retry_") + QString::number(resends));
        if (!self) co_return std::nullopt;
        if (!isCurrent(g, resultId)) co_return staleSuccess(*first, resultId);
        // The reply to a resend is judged like a polled one: it can settle the play or refresh the
        // last pending state. An unanswered resend is ignored and polling continues.
        if (again && !isResultCacheMiss(*again)) {
            if (!isPending(*again)) co_return finish(*again);
            last = *again;
        }
    }
    // Built on the latest pending reply, so the caller still sees what the player last reported.
    co_return finish(bufferedTimeout(last, resultId));
}

// Plays a collection as a list of one resource track made from its card, so confirmation, resends
// and replacement work as they do for songs.
QCoro::Task<KugouMusicDeviceControlService::PlayReply> KugouMusicDeviceControlService::playCollection(
    KugouDeviceCard card, QString defaultAlbum, QString defaultCoverUrl, KugouDeviceSource source) {
    co_return co_await playTrackList({card.toResourceTrack()}, 0, source, card, defaultAlbum, defaultCoverUrl);
}

// Maps a queue entry to the player's form. Two names change on the way: albumImage becomes
// coverUrl, and durationMs becomes duration, which is thus in milliseconds.
KugouDeviceTrack KugouMusicDeviceControlService::deviceTrack(const KugouQueueTrack& t) {
    KugouDeviceTrack d;
    d.id = t.id;
    d.title = t.title;
    d.artist = t.artist;
    d.album = t.album;
    d.coverUrl = t.albumImage;
    d.resourceType = t.resourceType;
    d.qualityLabel = t.qualityLabel;
    d.highestQuality = t.highestQuality;
    d.duration = t.durationMs;
    return d;
}

// Converts the queue's types, delegates to the overload above and reduces its reply to an Outcome.
// The empty fallback means that a refusal without any text arrives with an empty message.
QCoro::Task<Outcome<>> KugouMusicDeviceControlService::playTrackList(QList<KugouQueueTrack> tracks, int index,
                                                                     KugouQueueOrigin origin, KugouQueueTrack card,
                                                                     QString defaultAlbum, QString defaultCoverUrl) {
    QList<KugouDeviceTrack> deviceTracks;
    for (const KugouQueueTrack& t : tracks) deviceTracks.append(deviceTrack(t));
    const KugouDeviceSource source{origin.type, origin.id, origin.name, origin.keyword};
    const auto reply = co_await playTrackList(deviceTracks, index, source, KugouDeviceCard::song(deviceTrack(card)),
                                              defaultAlbum, defaultCoverUrl);
    co_return playAnswer(reply, QString());
}

// Reads a login reply whose fields may sit in data.auth, in data or at the top level. For ids and
// token the innermost level wins. The result is a reading of the reply, not a verdict on it;
// isAuthoritative decides whether it may be acted on.
KugouDeviceLoginState KugouMusicDeviceControlService::parseLoginState(const QJsonObject& reply) {
    const QJsonObject data = dataOf(reply);
    const QJsonObject auth = R::asMap(data.value("auth"));
    const QStringList flagKeys{"isLogin", "is_login", "login", "loggedIn", "logged_in"};
    auto flag = R::firstValue(data, flagKeys);
    if (!flag) flag = R::firstValue(reply, flagKeys);
    KugouDeviceLoginState s;
    // Unlike the login flag, this is looked up at the top level first. A reply that does not
    // mention it counts as installed.
    auto installed = R::firstValue(reply, {"installed"});
    if (!installed) installed = R::firstValue(data, {"installed"});
    s.installed = installed ? R::asBool(*installed) : true;
    s.sourcePlatform = R::firstNonEmpty({data.value("sourcePlatform"), data.value("source_platform"),
                                      reply.value("sourcePlatform"), reply.value("source_platform")});
    s.message = messageOf(reply, QString());
    s.deviceId = R::firstNonEmpty({auth.value("deviceId"), auth.value("device_id"), data.value("deviceId"),
                                data.value("device_id"), reply.value("deviceId"), reply.value("device_id")});
    s.userId = R::firstNonEmpty({auth.value("userId"), auth.value("userid"), data.value("userId"), data.value("userid"),
                              reply.value("userId"), reply.value("userid")});
    s.token = R::firstNonEmpty({auth.value("token"), data.value("token"), reply.value("token")});
    const QStringList expiryKeys{"expireTime", "expire_time"};
    // The first level that has an expiry wins, even if a later one holds a different value.
    for (const QJsonObject* level : {&auth, &data, &reply})
        if (const auto v = R::firstValue(*level, expiryKeys)) {
            s.expireTime = R::asInt(*v);
            break;
        }
    const QStringList updateKeys{"updatedAt", "updated_at", "authVersion", "auth_version"};
    // The top level is left out here: update marks count only inside auth or data.
    for (const QJsonObject* level : {&auth, &data})
        if (const auto v = R::firstValue(*level, updateKeys)) {
            s.updatedAt = R::asInt(*v);
            break;
        }
    const auto code = R::firstValue(reply, {"code", "status"});
    // An explicit flag decides alone. Without one, a user id, a token and a success code are
    // needed together, so an id and token in a reply that has no code still read as signed out.
    if (flag) s.isLoggedIn = R::asBool(*flag);
    else s.isLoggedIn = !s.userId.isEmpty() && !s.token.isEmpty() && code && R::isSuccessCode(*code);
    // Parsed only if the reply mentions quality, which leaves the field untouched otherwise.
    if (data.contains("quality") || reply.contains("quality")) s.quality = KugouMusicQualityState::parse(reply);
    return s;
}

// Decides whether a login reply may change the stored login. Not installed is final. Otherwise an
// explicit flag is required, even if parseLoginState could infer one. Signed in also needs a
// success code, a user id and a token; signed out needs a success code or 401. A signed-out flag
// with another failing code therefore changes nothing.
bool KugouMusicDeviceControlService::isAuthoritative(const QJsonObject& reply, const KugouDeviceLoginState& s) {
    if (!s.installed) return true;
    const QStringList flagKeys{"isLogin", "is_login", "login", "loggedIn", "logged_in"};
    if (!R::firstValue(dataOf(reply), flagKeys) && !R::firstValue(reply, flagKeys)) return false;
    const auto code = R::firstValue(reply, {"code", "status"});
    const bool success = code && R::isSuccessCode(*code);
    if (s.isLoggedIn) return success && !s.userId.trimmed().isEmpty() && !s.token.trimmed().isEmpty();
    return success || (code && R::asString(*code) == u"401");
}

QCoro::Task<KugouDeviceLoginState> KugouMusicDeviceControlService::checkLogin(bool forceRefresh) {
    QPointer<KugouMusicDeviceControlService> self(this);
    const auto reply = deviceReplyOf(co_await m_api.kugouMusicLogin(forceRefresh, buildRequestId(QStringLiteral("login"))));
    KugouDeviceLoginState unknown;
    unknown.message = QStringLiteral("登录状态未知");
    // Without an answer the login is reported as unknown, and the auth callback is not run, so a
    // connection problem does not sign the listener out.
    if (!self || !reply) co_return unknown;
    KugouDeviceLoginState state = parseLoginState(*reply);
    if (isAuthoritative(*reply, state)) {
        if (m_applyRemoteAuth) m_applyRemoteAuth(state);
        co_return state;
    }
    qCInfo(lcData).noquote() << kDeviceControlTag + QStringLiteral("non-authoritative login response code=") +
                                    R::asString(reply->value("code")) + QStringLiteral(" installed=") +
                                    (state.installed ? QStringLiteral("true") : QStringLiteral("false")) +
                                    QStringLiteral(" cached auth ignored");
    // The caller must not take a doubtful reply for a login, so the flag, user id and token are
    // cleared. The rest, such as the message and the installed mark, is kept.
    state.isLoggedIn = false;
    state.userId.clear();
    state.token.clear();
    co_return state;
}

// Rewrites one case: code 408 with the player's own "add timed out" text becomes a pending reply
// with code 100, which isSuccess accepts. Anything else, including no reply, is returned
// unchanged.
std::optional<QJsonObject> KugouMusicDeviceControlService::normalizeListAddResponse(
    const std::optional<QJsonObject>& reply, const QString& requestId) {
    if (!reply || R::asString(reply->value("code")) != u"408" || !messageText(*reply).contains(u"添加超时")) return reply;
    qCInfo(lcData).noquote() << kDeviceControlTag + QStringLiteral("kugouMusicListAdd timeout treated as pending success requestId=") +
                                    requestId + QStringLiteral(" response=") + shown(reply);
    return withData(*reply, {{"code", 100}, {"message", kListAddPending}},
                    {{"requestId", requestId}, {"listAddState", "pending"}, {"isPending", true},
                     {"timeoutTreatedAsPending", true}});
}

// Adds one song; the same track serves as both the card and the one-entry track list. An invalid
// track returns nullopt without a call.
QCoro::Task<std::optional<QJsonObject>> KugouMusicDeviceControlService::addSingleToCurrentPlaylist(
    KugouDeviceTrack track) {
    if (!track.isValid()) co_return std::nullopt;
    const QString requestId = buildRequestId(track.id);
    const auto reply = deviceReplyOf(co_await m_api.kugouMusicListAdd(QStringLiteral("add_song_to_current_playlist"),
                                                                KugouDeviceCard::song(track).toJson(), std::nullopt,
                                                                requestId, {}, QJsonArray{track.toJson()}));
    qCInfo(lcData).noquote() << kDeviceControlTag + QStringLiteral("kugouMusicListAdd(single) result: ") + shown(reply);
    co_return normalizeListAddResponse(reply, requestId);
}

QCoro::Task<std::optional<QJsonObject>> KugouMusicDeviceControlService::addCollectionToCurrentPlaylist(
    KugouDeviceCard card, QString defaultAlbum, QString defaultCoverUrl, KugouDeviceSource source) {
    const KugouDeviceTrack track = card.toResourceTrack();
    // Only the id is tested here, not isValid as for a single song.
    if (track.id.trimmed().isEmpty()) co_return std::nullopt;
    const QString requestId = buildRequestId(track.id);
    const auto reply = deviceReplyOf(co_await m_api.kugouMusicListAdd(QStringLiteral("add_list_to_current_playlist"),
                                                                card.toJson(), std::nullopt, requestId, source.toJson(),
                                                                QJsonArray{track.toJson()}, defaultAlbum.trimmed(),
                                                                defaultCoverUrl.trimmed()));
    qCInfo(lcData).noquote() << kDeviceControlTag + QStringLiteral("kugouMusicListAdd(collection) result: ") + shown(reply);
    co_return normalizeListAddResponse(reply, requestId);
}

// Returns nullopt both when the player does not answer and when it refuses, so a caller cannot
// tell these apart.
QCoro::Task<std::optional<KugouMusicQualityState>> KugouMusicDeviceControlService::fetchQuality(std::optional<QString> ip) {
    const auto reply = deviceReplyOf(co_await m_api.kugouMusicQuality(buildRequestId(QStringLiteral("quality")),
                                                                KugouMusicApi::normalizeOptionalString(ip)));
    if (!isSuccess(reply)) co_return std::nullopt;
    co_return KugouMusicQualityState::parse(*reply);
}

// Sends the choice with the mode "manual" and returns the state the player reports, without
// comparing it to the requested key as setCurrentTrackQuality does.
QCoro::Task<std::optional<KugouMusicQualityState>> KugouMusicDeviceControlService::setQuality(QString qualityKey) {
    qualityKey = qualityKey.trimmed();
    if (qualityKey.isEmpty()) co_return std::nullopt;
    const auto reply = deviceReplyOf(co_await m_api.kugouMusicSetQuality(qualityKey, buildRequestId(qualityKey),
                                                                   QStringLiteral("manual")));
    if (!isSuccess(reply)) co_return std::nullopt;
    co_return KugouMusicQualityState::parse(*reply);
}

// An empty key or an unanswered call yields success without a state, so callers must check for a
// state before treating the quality as changed.
QCoro::Task<KugouMusicDeviceControlService::TrackQuality> KugouMusicDeviceControlService::setCurrentTrackQuality(
    QString qualityKey, std::optional<QString> ip) {
    qualityKey = qualityKey.trimmed();
    if (qualityKey.isEmpty()) co_return TrackQuality::success(std::nullopt);
    const auto reply = deviceReplyOf(co_await m_api.kugouMusicSetQuality(qualityKey, buildRequestId(QStringLiteral("quality_current")),
                                                                   QStringLiteral("current"),
                                                                   KugouMusicApi::normalizeOptionalString(ip)));
    if (!reply) co_return TrackQuality::success(std::nullopt);
    // A pending answer is judged by the quality it names.
    if (!isSuccess(reply)) co_return TrackQuality::failure(kugouQualityFailureFromResponse(*reply));
    const KugouMusicQualityState state = KugouMusicQualityState::parse(*reply);
    // Acceptance is not enough: the state must name the requested quality, ignoring case and outer
    // spaces. Asking for "high" is confirmed by " HIGH ", while another key or no current quality
    // gives resultUnconfirmed.
    if (!state.current || state.current->key.trimmed().toLower() != qualityKey.toLower())
        co_return TrackQuality::failure(KugouCurrentTrackQualityFailure::resultUnconfirmed);
    co_return TrackQuality::success(state);
}
#include "moc_kugou_device_control_service.cpp"
