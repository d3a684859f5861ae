/*
 * Sends the app's tracks and lists to the player and interprets what it answers. Items are first
 * converted to tracks, tracks that cannot be handed over are filtered out, and the rest become a
 * single song or a set of parallel arrays for the API. Logging in fills the shared config with the
 * developer token, user token and player version, and that version later decides whether a list
 * may be sent as a reference to its container. A reply is the raw JSON, or nullopt when the
 * request failed or nothing was sent. Coroutines that use members after waiting on the network
 * first check a shared alive flag, as the service may have been destroyed meanwhile.
 */
#include "features/apple_music/data/apple_music_device_control.h"
#include "data/services/streaming/streaming_reply_words.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_records.h"
#include <QJsonArray>
#include <QRegularExpression>
#include <atomic>
#include <coroutine>

namespace {
// One counter for the whole process, so request ids keep differing even between two instances of
// the service.
std::atomic<qint64> g_amRequestCounter{0};

void amControlLog(const QString& line) {
    qCDebug(lcDeviceApi).noquote() << QStringLiteral("[AppleMusicDeviceControlService] ") + line;
}

// The order of keys is the order of preference. Null, missing and blank values are passed over, so
// an empty "developerToken" does not hide a filled "developer_token".
QString amPickFirstNonEmpty(const QJsonObject& o, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isNull() || v.isUndefined()) continue;
        const QString t = AppleMusicRecordReader::safeString(v).trimmed();
        if (!t.isEmpty()) return t;
    }
    return {};
}

// Looks inside data first and at the top level second, each under both spellings. If data is not
// an object, toObject yields an empty one and the search simply moves on.
QString amDeveloperTokenOf(const QJsonObject& reply) {
    QString t = amPickFirstNonEmpty(reply.value(u"data").toObject(), {"developerToken", "developer_token"});
    return t.isEmpty() ? amPickFirstNonEmpty(reply, {"developerToken", "developer_token"}) : t;
}

// The text returned is still the raw payload, which can carry the player's version behind the
// token; parseMusicUserTokenPayload separates the two.
QString amUserTokenPayloadOf(const QJsonObject& reply) {
    QString t = amPickFirstNonEmpty(reply.value(u"data").toObject(), {"musicUserToken", "music_user_token"});
    return t.isEmpty() ? amPickFirstNonEmpty(reply, {"musicUserToken", "music_user_token"}) : t;
}

// Takes the first non-blank text out of message, data when it is itself a string, and
// data.message. An empty result means that the reply said nothing in words.
QString amExtractMessage(const QJsonObject& reply) {
    const QString message = AppleMusicRecordReader::safeString(reply.value(u"message")).trimmed();
    if (!message.isEmpty()) return message;
    const QJsonValue data = reply.value(u"data");
    if (data.isString() && !data.toString().trimmed().isEmpty()) return data.toString().trimmed();
    if (data.isObject()) return AppleMusicRecordReader::safeString(data.toObject().value(u"message")).trimmed();
    return {};
}

// The first key holding a readable boolean decides. A key whose value cannot be read as one is
// skipped, and nullopt means the reply makes no statement, which is different from false.
std::optional<bool> amExtractLoginBool(const QJsonObject& o) {
    for (const char* key : {"is_login", "isLogin", "loggedIn", "isLoggedIn", "has_user_token", "hasUserToken",
                            "authorized", "isAuthorized"}) {
        if (!o.contains(QLatin1String(key))) continue;
        if (const auto flag = AppleMusicRecordReader::safeBool(o.value(QLatin1String(key)))) return flag;
    }
    return std::nullopt;
}

// Looks for phrases anywhere in the message. The English ones are written in lower case, so the
// caller has to lower-case the text first or "Unauthorized" would not match.
bool amIsLoggedOutMessage(const QString& m) {
    static const QStringList phrases{u"未登录"_qs,       u"请在设备端登录"_qs, u"登录授权"_qs,     u"登录失败"_qs,
                                     u"授权失败"_qs,     u"登录已过期"_qs,     u"token无效"_qs,    u"token 无效"_qs,
                                     u"token失效"_qs,    u"token 失效"_qs,     u"need login"_qs,   u"not logged"_qs,
                                     u"unauthorized"_qs, u"invalid token"_qs,  u"token expired"_qs};
    for (const QString& p : phrases)
        if (m.contains(p)) return true;
    return false;
}

// Both 1 and 200 mean success, as a number or as text. A missing code is not a success.
bool amCodeIsSuccess(const QJsonValue& code) {
    if (code.isNull() || code.isUndefined()) return false;
    // The comparison with its own integer part lets whole numbers through, so 200.0 counts as 200
    // while 200.5 is not cut down to it.
    if (code.isDouble() && code.toDouble() == double(qint64(code.toDouble())))
        return qint64(code.toDouble()) == 1 || qint64(code.toDouble()) == 200;
    const QString t = AppleMusicRecordReader::safeString(code).trimmed();
    return t == u"200" || t == u"1";
}

// One part that is not a number makes the whole version unreadable: "1.0.4" gives 1, 0, 4, but
// "1.0.4b" gives nullopt, and so does a blank text.
std::optional<QList<int>> amVersionParts(const QString& version) {
    const QString v = version.trimmed();
    if (v.isEmpty()) return std::nullopt;
    QList<int> parts;
    for (const QString& part : v.split(u'.')) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
        parts.append(n);
    }
    return parts;
}

QString amFlagText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

QString amResolveSource(const QString& source) {
    const QString s = source.trimmed();
    return s.isEmpty() ? AppleMusicDeviceControlService::kDefaultSource : s;
}

// Stricter than the check for a single song: a list entry also needs its own id, not just a
// resolved song id. resolveTrackStartIndex counts with this same filter, so its positions agree
// with the filtered lists.
bool amPassesListFilter(const AppleMusicTrackItem& t) {
    return !t.id.trimmed().isEmpty() && AppleMusicDeviceControlService::isPlayableForHandOver(t);
}

QString amArtistOf(const AppleMusicTrackItem& t) {
    return t.artistName.trimmed().isEmpty() ? t.subtitle.trimmed() : t.artistName.trimmed();
}
}  // namespace

// Shared by everyone waiting for the same token request. The result is written before the latch
// opens, so a waiter that wakes up can read it directly.
struct AppleMusicDeviceControlService::CatalogRequest {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    bool result = false;
};

AppleMusicDeviceControlService::AppleMusicDeviceControlService(AppleMusicApi& api, AppleMusicLocalConfig& config,
                                                               Clock& clock)
    : m_api(api), m_config(config), m_clock(clock) {}

// Coroutines keep their own shared pointer to this flag, so they can still read it after the
// service is gone and learn that its members must not be touched.
AppleMusicDeviceControlService::~AppleMusicDeviceControlService() { *m_alive = false; }

AppleMusicDeviceControlService::Reply AppleMusicDeviceControlService::replyOf(const AppleMusicApi::Result& result) {
    if (!result.ok()) return std::nullopt;
    return result->raw;
}

// Replaces all runtime tokens with those of the reply. A failed request clears developer token,
// version and user token together, so values from an earlier login do not remain after it.
QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::login(
    std::optional<qint64> timeoutMs) {
    // The copy lives in the coroutine's frame. Reading m_alive through the object after the await
    // would touch memory that may already be freed.
    auto alive = m_alive;
    const Reply reply = replyOf(co_await m_api.appleMusicLogin(std::nullopt, timeoutMs, false));
    // Gone at shutdown: the caller stays waiting rather than go on over freed clients.
    if (!*alive) co_await std::suspend_always{};
    if (!reply) {
        m_config.setRuntimeTokens({}, {}, {});
        co_return reply;
    }
    const auto [token, version] = parseMusicUserTokenPayload(amUserTokenPayloadOf(*reply));
    m_config.setRuntimeTokens(amDeveloperTokenOf(*reply), version, token);
    co_return reply;
}

// Returns at once when a token is held and no refresh is forced. Otherwise callers share one
// request: whoever arrives while it is running waits for its result, and the force flag and
// timeout of the first caller apply to all of them.
QCoro::Task<bool> AppleMusicDeviceControlService::ensureCatalogToken(bool forceRefresh,
                                                                     std::optional<qint64> timeoutMs) {
    if (!forceRefresh && m_config.hasDeveloperToken()) co_return true;
    auto request = m_catalogRequest;
    if (!request) {
        request = std::make_shared<CatalogRequest>();
        // Stored before the request starts. Should the request finish without ever suspending, its
        // clean-up can then still find and clear this entry; stored afterwards, a finished request
        // would stay behind and be joined by later callers.
        m_catalogRequest = request;
        // The lambda takes everything as parameters because these are copied into the coroutine's
        // frame. Captures would belong to the local lambda object, which may be gone before the
        // detached run ends.
        auto run = [](AppleMusicDeviceControlService* self, std::shared_ptr<bool> alive,
                      std::shared_ptr<CatalogRequest> request, bool force, std::optional<qint64> limit) -> QCoro::Task<> {
            const Reply reply = replyOf(co_await self->m_api.appleMusicLogin(std::nullopt, limit, force));
            if (*alive) {
                const QString token = reply ? amDeveloperTokenOf(*reply) : QString();
                // Only the developer token is replaced, and only by a non-empty one. A failed
                // refresh thus leaves the old token, the user token and the version as they were,
                // but still reports false.
                if (!token.isEmpty()) self->m_config.setRuntimeDeveloperToken(token);
                request->result = !token.isEmpty() && self->m_config.hasDeveloperToken();
                // Cleared so that the next call starts a new request. The comparison makes sure
                // that this run removes its own entry and no other.
                if (self->m_catalogRequest == request) self->m_catalogRequest.reset();
            }
            // Opened on every way out, also after the service is gone, as a waiter on a latch that
            // stays shut would never get as far as its own alive check.
            request->done->open();
        };
        Async::startDetached(run(this, m_alive, request, forceRefresh, timeoutMs), "apple catalog token");
    }
    auto alive = m_alive;
    co_await AsyncLatch::wait(request->done, m_clock, -1);
    if (!*alive) co_await std::suspend_always{};
    // Read from the local request, since the member has normally been reset by now or may already
    // belong to a newer request.
    const bool held = request->result;
    co_return held;
}

bool AppleMusicDeviceControlService::isSuccess(const Reply& reply) {
    return reply && amCodeIsSuccess(reply->value(u"code"));
}

// Prefers the player's own message, then data when it is plain text, then the caller's fallback.
// Unlike amExtractMessage it does not look at data.message.
QString AppleMusicDeviceControlService::messageOf(const Reply& reply, const QString& fallback) {
    if (!reply) return fallback;
    // A bare "success" is no message of the player's: the caller's own text says it.
    const QString message = StreamingReplyWords::shown(AppleMusicRecordReader::safeString(reply->value(u"message")));
    if (!message.isEmpty()) return message;
    const QJsonValue data = reply->value(u"data");
    if (const QString said = data.isString() ? StreamingReplyWords::shown(data.toString()) : QString(); !said.isEmpty())
        return said;
    return fallback;
}

// The Chinese text must match as a whole, while the English phrases may stand anywhere in the
// message. The text is lower-cased first, so "Login Timeout" matches too.
bool AppleMusicDeviceControlService::isLoginTimeoutResponse(const Reply& reply) {
    if (!reply) return false;
    const QString m = amExtractMessage(*reply).toLower();
    return m == u"登录超时" || m.contains(u"login timeout") || m.contains(u"login timed out");
}

// Goes from the clearest sign to the weakest: timeout text, explicit flags, a boolean data field,
// a logged-out phrase, and last the presence of a user token. The order matters: a reply with
// isLogin false and a token is logged out, because the flag is read first. Whatever none of these
// settles is unknown, not logged out.
AppleMusicDeviceControlService::LoginStatus AppleMusicDeviceControlService::resolveDeviceLoginStatus(
    const Reply& reply) {
    if (!reply) return LoginStatus::unknown;
    if (isLoginTimeoutResponse(reply)) return LoginStatus::timeout;
    auto of = [](bool in) { return in ? LoginStatus::loggedIn : LoginStatus::loggedOut; };
    if (const auto flag = amExtractLoginBool(*reply)) return of(*flag);
    const QJsonValue data = reply->value(u"data");
    if (data.isBool()) return of(data.toBool());
    if (data.isObject())
        if (const auto flag = amExtractLoginBool(data.toObject())) return of(*flag);
    if (amIsLoggedOutMessage(amExtractMessage(*reply).toLower())) return LoginStatus::loggedOut;
    if (!amCodeIsSuccess(reply->value(u"code"))) return LoginStatus::unknown;
    // If data is an object, the token is looked for there and not at the top level. A developer
    // token is no evidence of a login, so it is not considered.
    const QJsonObject holder = data.isObject() ? data.toObject() : *reply;
    if (!amPickFirstNonEmpty(holder, {"musicUserToken", "music_user_token"}).isEmpty()) return LoginStatus::loggedIn;
    return LoginStatus::unknown;
}

// Splits at the first "&&&": "abc&&&1.0.4" gives "abc" and "1.0.4". Without the separator the
// whole text is the token and the version stays empty, which later rules out the container form.
std::pair<QString, QString> AppleMusicDeviceControlService::parseMusicUserTokenPayload(const QString& payload) {
    const QString p = payload.trimmed();
    const qsizetype at = p.indexOf(u"&&&"_qs);
    if (at < 0) return {p, {}};
    return {p.left(at).trimmed(), p.mid(at + 3).trimmed()};
}

// Parts are compared as numbers from the left, with missing ones as 0. So 1.0.10 is at least
// 1.0.4, 1.1 is too, and 1.0 is not. If either version is unreadable the answer is false, which
// keeps an unknown player on the plain list form.
bool AppleMusicDeviceControlService::isVersionAtLeast(const QString& version, const QString& minimum) {
    const auto have = amVersionParts(version);
    const auto need = amVersionParts(minimum);
    if (!have || !need) return false;
    for (qsizetype i = 0; i < qMax(have->size(), need->size()); ++i) {
        const int a = have->value(i, 0), b = need->value(i, 0);
        if (a != b) return a > b;
    }
    return true;
}

bool AppleMusicDeviceControlService::supportsContainerPlaylistProtocol() const {
    return isVersionAtLeast(m_config.deviceVersion(), QStringLiteral("1.0.4"));
}

// Only a playlist with a two-letter storefront gets the suffix: "pl.1" with " US " becomes
// "pl.1|storefront=us". Albums, artists, a missing storefront or one like "usa" give the bare id.
QString AppleMusicDeviceControlService::encodeContainerReference(const QString& containerId, const QString& kind,
                                                                 const std::optional<QString>& storefront) {
    const QString id = containerId.trimmed();
    if (kind != u"playlist" || !storefront) return id;
    static const QRegularExpression twoLetters(QStringLiteral("^[a-z]{2}$"));
    const QString s = storefront->trimmed().toLower();
    return twoLetters.match(s).hasMatch() ? id + QStringLiteral("|storefront=") + s : id;
}

QString AppleMusicDeviceControlService::nextRequestId() {
    const qint64 n = ++g_amRequestCounter;
    return QStringLiteral("am-%1-%2").arg(m_clock.uniqueWallMicros()).arg(n);
}

// A track whose playability is unknown is let through. Once it is known, both flags must be set,
// and in either case there must be a song id to send.
bool AppleMusicDeviceControlService::isPlayableForHandOver(const AppleMusicTrackItem& t) {
    if (t.resolvedSongId().isEmpty()) return false;
    return !t.playabilityKnown || (t.isPlayable && t.hasPlayParameters);
}

// Translates a position in the full list into one in the filtered list. With A, B, C, D and B
// unplayable, index 2 means C and becomes 1. Index 1 means B, which is not in the filtered list;
// one playable track precedes it, so the result is again 1, the next playable song. No index stays
// no index.
std::optional<int> AppleMusicDeviceControlService::resolveTrackStartIndex(const QList<AppleMusicTrackItem>& playable,
                                                                          const QList<AppleMusicTrackItem>& all,
                                                                          std::optional<int> index) {
    if (!index) return std::nullopt;
    if (all.isEmpty() || playable.isEmpty()) return 0;
    const int k = qBound(0, *index, int(all.size()) - 1);
    const QString id = all[k].resolvedSongId();
    // Matching goes by song id, so if a song occurs twice the first occurrence is returned.
    if (!id.isEmpty())
        for (int i = 0; i < playable.size(); ++i)
            if (playable[i].resolvedSongId() == id) return i;
    int before = 0;
    for (int i = 0; i < k; ++i)
        if (amPassesListFilter(all[i])) ++before;
    // Needed when nothing playable follows the chosen track: with A and an unplayable B, index 1
    // counts one track before it and is pulled back to 0.
    return qBound(0, before, int(playable.size()) - 1);
}

// The short form needs a container id, one of these three sources and a player version that
// supports it. If one is lacking, the songs themselves are sent.
bool AppleMusicDeviceControlService::useContainerForm(const QString& containerId, const QString& source) const {
    static const QStringList kinds{u"playlist"_qs, u"album"_qs, u"artist"_qs};
    return !containerId.trimmed().isEmpty() && kinds.contains(source) && supportsContainerPlaylistProtocol();
}

AppleMusicApi::SongList AppleMusicDeviceControlService::songList(const QList<AppleMusicTrackItem>& tracks,
                                                                 const QString& fallbackTargetUrl) const {
    QJsonArray ids, titles, artists, albums, artworks, targets, durations, known, params, playable;
    // Each track adds exactly one entry to every array, blank or not, because position i has to
    // describe the same song in all of them. Skipping an empty title would shift the titles of all
    // later songs.
    for (const AppleMusicTrackItem& t : tracks) {
        ids.append(t.resolvedSongId());
        titles.append(t.title.trimmed());
        artists.append(amArtistOf(t));
        albums.append(t.albumName.trimmed());
        artworks.append(t.artworkUrl.trimmed());
        targets.append(t.targetUrl.trimmed().isEmpty() ? fallbackTargetUrl.trimmed() : t.targetUrl.trimmed());
        durations.append(t.durationText.trimmed());
        known.append(amFlagText(t.playabilityKnown));
        params.append(amFlagText(t.hasPlayParameters));
        playable.append(amFlagText(t.isPlayable));
    }
    AppleMusicApi::SongList list;
    list.songIds = ids;
    list.titles = titles;
    list.artists = artists;
    list.albums = albums;
    list.artworks = artworks;
    list.targetUrls = targets;
    list.durations = durations;
    list.playabilityKnown = known;
    list.hasPlayParameters = params;
    list.isPlayable = playable;
    return list;
}

// A track that cannot be handed over returns nullopt without a request, so to the caller it looks
// the same as a failed one. A request id given by the caller is kept; otherwise a new one is made.
QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::playSingleFromTrack(
    AppleMusicTrackItem track, QString source, QString requestId) {
    if (!isPlayableForHandOver(track)) co_return std::nullopt;
    AppleMusicApi::Song song;
    song.songId = track.resolvedSongId();
    song.title = track.title.trimmed();
    song.artist = amArtistOf(track);
    song.album = track.albumName.trimmed();
    song.artworkUrl = track.artworkUrl.trimmed();
    song.targetUrl = track.targetUrl.trimmed();
    song.durationText = track.durationText.trimmed();
    song.playabilityKnown = track.playabilityKnown;
    song.hasPlayParameters = track.hasPlayParameters;
    song.isPlayable = track.isPlayable;
    song.source = amResolveSource(source);
    song.requestId = requestId.trimmed().isEmpty() ? nextRequestId() : requestId.trimmed();
    co_return replyOf(co_await m_api.appleMusicPlay(song));
}

// Filters the tracks, translates the start index and then picks one of two forms: a single song
// plus a container reference, or a window of songs from the start of the list. If nothing is
// playable, nothing is sent.
QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::playPlaylistFromTracks(
    QList<AppleMusicTrackItem> tracks, ListPlay how) {
    QList<AppleMusicTrackItem> playable;
    for (const auto& t : tracks)
        if (amPassesListFilter(t)) playable.append(t);
    if (playable.isEmpty()) co_return std::nullopt;
    const QString id = how.requestId.trimmed().isEmpty() ? nextRequestId() : how.requestId.trimmed();
    // Worked out against the whole playable list, before the window is cut, as the container form
    // may start at a song beyond the window.
    const std::optional<int> start = resolveTrackStartIndex(playable, tracks, how.startIndex);
    const QList<AppleMusicTrackItem> window = playable.mid(0, kListWindow);
    const QString source = amResolveSource(how.source);
    const int mode = how.songMode == 1 ? 1 : 0;
    if (useContainerForm(how.containerId, source)) {
        const AppleMusicTrackItem& s = playable[start.value_or(0)];
        if (!s.resolvedSongId().isEmpty()) {
            amControlLog(QStringLiteral("container playlist selection -> source=%1, requestedStartIndex=%2, "
                                      "resolvedStartIndex=%3, currentSongId=%4, containerId=%5")
                           .arg(source, how.startIndex ? QString::number(*how.startIndex) : u"null"_qs,
                                start ? QString::number(*start) : u"null"_qs, s.resolvedSongId(),
                                how.containerId.trimmed()));
            // The text arrays describe just the chosen song, while songIds is replaced by a pair:
            // the song id and the container reference, for instance "123" and
            // "pl.1|storefront=us". The order of the pair matters. startIndex stays the position
            // in the full playable list.
            AppleMusicApi::SongList list = songList({s}, how.fallbackTargetUrl);
            list.songIds = QJsonArray{s.resolvedSongId(),
                                      encodeContainerReference(how.containerId, source, how.containerStorefront)};
            list.startIndex = start;
            list.songMode = mode;
            list.source = source;
            list.requestId = id;
            co_return replyOf(co_await m_api.appleMusicPlaylist(list));
        }
    }
    AppleMusicApi::SongList list = songList(window, how.fallbackTargetUrl);
    // Here the index must point into the songs actually sent, so a start beyond the window moves
    // to its last song. Without a requested start the field is left unset.
    if (start) list.startIndex = qBound(0, *start, int(window.size()) - 1);
    list.songMode = mode;
    list.source = source;
    list.requestId = id;
    co_return replyOf(co_await m_api.appleMusicPlaylist(list));
}

QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::addToCurrentPlaylistFromTrack(
    AppleMusicTrackItem track, QString fallbackTargetUrl) {
    if (!isPlayableForHandOver(track)) co_return std::nullopt;
    AppleMusicApi::SongList list = songList({track}, fallbackTargetUrl);
    list.songMode = 0;
    list.source = kDefaultSource;
    list.requestId = nextRequestId();
    co_return replyOf(co_await m_api.appleMusicListAdd(list));
}

// Adds tracks to the current queue, filtering and cutting to the window in one pass. There is no
// start index, so in the container form the first playable track is the song sent along with the
// reference.
QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::addToCurrentPlaylistFromTracks(
    QList<AppleMusicTrackItem> tracks, QString containerId, QString fallbackTargetUrl, QString source,
    std::optional<QString> containerStorefront) {
    QList<AppleMusicTrackItem> window;
    for (const auto& t : tracks)
        if (amPassesListFilter(t) && window.size() < kListWindow) window.append(t);
    if (window.isEmpty()) co_return std::nullopt;
    const QString resolvedSource = amResolveSource(source);
    AppleMusicApi::SongList list;
    if (useContainerForm(containerId, resolvedSource)) {
        list = songList({window.first()}, fallbackTargetUrl);
        list.songIds = QJsonArray{window.first().resolvedSongId(),
                                  encodeContainerReference(containerId, resolvedSource, containerStorefront)};
    } else {
        list = songList(window, fallbackTargetUrl);
    }
    list.songMode = 0;
    list.source = resolvedSource;
    list.requestId = nextRequestId();
    co_return replyOf(co_await m_api.appleMusicListAdd(list));
}

// The song id is required and a blank one sends nothing; the queue index is optional and is passed
// on as given.
QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::selectQueueSong(
    std::optional<int> queueIndex, QString songId) {
    songId = songId.trimmed();
    if (songId.isEmpty()) co_return std::nullopt;
    co_return replyOf(co_await m_api.appleMusicQueueSelect(queueIndex, nextRequestId(), songId));
}

// An item has no separate artist field here, so its subtitle fills both subtitle and artistName.
// The album name is left at its default. The playability fields are copied so that the hand-over
// filters judge the track as they would the item.
AppleMusicTrackItem AppleMusicDeviceControlService::trackOfItem(const AppleMusicItem& item) {
    AppleMusicTrackItem t;
    t.id = item.id;
    t.type = item.type;
    t.title = item.title;
    t.subtitle = item.subtitle;
    t.artistName = item.subtitle;
    t.artworkUrl = item.artworkUrl;
    t.targetUrl = item.url;
    t.durationText.clear();
    t.playableSongId = item.playableSongId;
    t.playabilityKnown = item.playabilityKnown;
    t.hasPlayParameters = item.hasPlayParameters;
    t.isPlayable = item.isPlayable;
    return t;
}

namespace {
// Keeps the order and length of the items, unplayable ones included, so that a start index counted
// over the items still points at the same entry after conversion.
QList<AppleMusicTrackItem> amTracksOfItems(const QList<AppleMusicItem>& items) {
    QList<AppleMusicTrackItem> out;
    for (const auto& item : items) out.append(AppleMusicDeviceControlService::trackOfItem(item));
    return out;
}
}  // namespace

QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::playSingleFromItem(AppleMusicItem item,
                                                                                                      QString source) {
    co_return co_await playSingleFromTrack(trackOfItem(item), source);
}

// The source is fixed to "artist", which makes the container form possible when a container id is
// given. startIndex counts over the items as passed in and is adjusted for unplayable ones later.
QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::playPlaylistFromItems(
    QList<AppleMusicItem> items, QString containerId, std::optional<int> startIndex, int songMode) {
    ListPlay how;
    how.source = QStringLiteral("artist");
    how.startIndex = startIndex;
    how.containerId = containerId;
    how.songMode = songMode;
    co_return co_await playPlaylistFromTracks(amTracksOfItems(items), how);
}

QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::addToCurrentPlaylistFromItem(
    AppleMusicItem item) {
    co_return co_await addToCurrentPlaylistFromTrack(trackOfItem(item), {});
}

// Uses the same "artist" source as playPlaylistFromItems. No storefront is passed, and a reference
// of this kind would not carry one anyway.
QCoro::Task<AppleMusicDeviceControlService::Reply> AppleMusicDeviceControlService::addToCurrentPlaylistFromItems(
    QList<AppleMusicItem> items, QString containerId) {
    co_return co_await addToCurrentPlaylistFromTracks(amTracksOfItems(items), containerId, {}, u"artist"_qs,
                                                      std::nullopt);
}
