/*
 * Reads and changes the signed-in user's NetEase data, partly by direct OpenAPI calls and partly
 * through the library's paged lists. Static readers pick each value from several possible member
 * names, so the coroutines handle finished profiles, counts and cards. A failed direct call
 * becomes the caller's failure, or a fallback where one part may be missing. Toggling a collection
 * reads the state, sends the opposite change and reads the state again; an unlike is confirmed by
 * the same list scan. The object holds references to the client, library and clock, which must
 * outlive every running call.
 */
#include "features/netease_music/data/netease_mine_data.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/timed_task.h"
#include "core/json/ordered_json.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include <QJsonArray>
#include <QSet>

namespace {
using Client = NetEaseOpenApiClient;

void mineLog(const QString& line) { qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseMineData] ") + line; }

// Anything but an object reads as an empty map, so nested lookups can be chained without checking
// each level.
QJsonObject mineMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

// The order of the values is their priority: the first with non-empty text wins, and later ones
// are not looked at.
QString mineFirst(const QList<QJsonValue>& values) {
    for (const QJsonValue& v : values)
        if (const QString s = Client::asString(v); !s.isEmpty()) return s;
    return {};
}

// QJsonObject keeps its keys sorted, so the wanted order has to come in separately as a list. A
// key left out of that list is not sent.
OrderedJson mineBiz(const QJsonObject& biz, const QStringList& order) {
    OrderedJson out;
    for (const QString& k : order) out.set(k, biz.value(k));
    return out;
}

// Accepts both seconds and milliseconds. Values from 1,000,000,000,000 up are taken as
// milliseconds; smaller ones are multiplied, so 1,700,000,000 becomes 1,700,000,000,000. Zero or
// less gives 0, which the callers read as no date.
qint64 epochMs(const QJsonValue& v) {
    const qint64 n = Client::asInt(v);
    if (n <= 0) return 0;
    return n >= 1'000'000'000'000LL ? n : n * 1000;
}

// Collects the records from every place a reply may hold them. The same record may come in twice,
// which does no harm because vipExpiry takes the latest date and does not count records.
QList<QJsonObject> vipRecords(const QJsonObject& data, const QJsonObject& info) {
    QList<QJsonObject> out;
    const QList<QJsonValue> lists{data.value(u"vipDetail"),      data.value(u"vipDetails"),
                                  info.value(u"vipDetails"),     data.value(u"fullVipDetail"),
                                  data.value(u"fullVipDetails"), info.value(u"fullVipDetails"),
                                  info.value(u"details")};
    for (const QJsonValue& list : lists)
        if (list.isArray())
            for (const QJsonValue& v : list.toArray()) out.append(mineMap(v));
    return out;
}

// The latest expiry among the records of one type, or 0 when no record of that type has a date.
// Several records of a type can therefore stand in any order.
qint64 vipExpiry(const QList<QJsonObject>& records, int type) {
    qint64 best = 0;
    for (const QJsonObject& r : records)
        if (Client::asInt(r.value(u"type")) == type) best = qMax(best, epochMs(r.value(u"expireTime")));
    return best;
}

QString vipDate(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(u"yyyy.MM.dd"_qs); }

// Looks for a ready-made expiry text: first all keys at the top level, then the same keys in
// "vipInfo", then the two rights maps. Empty when none has text, and profileFrom then builds one
// from the dates.
QString vipApiExpireText(const QJsonObject& data) {
    static const QStringList keys{u"vipExpireText"_qs,    u"vipExpireDesc"_qs,    u"vipExpireInfo"_qs,
                                  u"vipExpireMessage"_qs, u"memberExpireText"_qs, u"memberExpireDesc"_qs,
                                  u"expireText"_qs,       u"expireDesc"_qs};
    const QJsonObject info = mineMap(data.value(u"vipInfo"));
    QList<QJsonValue> values;
    for (const QString& k : keys) values << data.value(k);
    for (const QString& k : keys) values << info.value(k);
    for (const QJsonObject& m : {mineMap(info.value(u"rights")), mineMap(info.value(u"vipRightsInfo"))})
        values << m.value(u"expireText") << m.value(u"expireDesc");
    return mineFirst(values);
}

// The scan's kind of item in messages, and which collected list it reads.
bool isAlbumType(const QString& type) { return type == u"album"; }
// Both type checks compare exact lower-case words, so callers trim and lower the type first.
bool isCollectableType(const QString& type) { return type == u"album" || type == u"playlist"; }
}  // namespace

// ---- profile and counts ----------------------------------------------------------------

NetEaseMineProfile NetEaseMineData::profileFrom(const QJsonObject& data, const MessageCatalogue& catalogue) {
    // A reader without network access: the same data and catalogue give the same profile, apart
    // from the local time zone used for dates.
    const S s(catalogue);
    NetEaseMineProfile p;
    p.nickname = mineFirst({data.value(u"nickname"), data.value(u"nickName"), data.value(u"name")});
    // The nickname is not left empty for want of a name in the reply; the catalogue's brand word
    // takes its place.
    if (p.nickname.isEmpty()) p.nickname = s.neteaseBrandKeyword();
    const QJsonObject avatar = mineMap(data.value(u"avatar"));
    p.avatarUrl = NetEaseOpenApiRecords::imageUrl(
        data, {data.value(u"avatarUrl"), avatar.value(u"url"), avatar.value(u"avatarUrl")});
    // A result that is the bundled album icon counts as having no picture, so the profile carries
    // an empty address instead.
    if (p.avatarUrl == u"assets/images/icon_home_album.png") p.avatarUrl.clear();

    const QString text = vipApiExpireText(data);
    const QJsonObject info = mineMap(data.value(u"vipInfo"));
    const QList<QJsonObject> records = vipRecords(data, info);
    // The top-level level is preferred; one below 1 gives way to the level inside "vipInfo".
    qint64 level = Client::asInt(data.value(u"redVipLevel"));
    if (level < 1) level = Client::asInt(info.value(u"redVipLevel"));
    const auto display = [&](qint64 ms) { return ms < 1 ? QString() : s.neteaseVipValidUntil(vipDate(ms)); };
    // Type 15 is tried before type 6, so a user with dated records of both gets the SVIP badge.
    // With level 7 and a type 15 date the badge is "SVIP 7". The reply's own expiry text beats the
    // date formatted here, and the return ends the search.
    for (const auto& [type, badge] : {std::pair{15, u"SVIP "_qs}, std::pair{6, u"VIP "_qs}}) {
        if (const qint64 ms = vipExpiry(records, type); ms > 0) {
            p.vipBadgeText = badge + QString::number(level);
            p.vipExpireText = text.isEmpty() ? display(ms) : text;
            p.showVipBadge = true;
            p.vipLevel = int(level);
            return p;
        }
    }
    // No badge type had a date, so the badge stays hidden and the level stays 0; the expiry text
    // may still be filled.
    p.vipExpireText = text;
    if (text.isEmpty())
        for (int type : {13, 16, 17, 18, 1})
            if (const qint64 ms = vipExpiry(records, type); ms > 0) {
                // The list of types is an order of preference: the first type with a date supplies
                // the text, even if a later type expires later.
                p.vipExpireText = display(ms);
                break;
            }
    return p;
}

QCoro::Task<Outcome<NetEaseMineProfile>> NetEaseMineData::getMineProfile() {
    using R = Outcome<NetEaseMineProfile>;
    const auto reply = co_await m_client.get(u"/openapi/music/basic/user/profile/get/v2"_qs, OrderedJson(),
                                             Client::Token::Personal);
    if (!reply) {
        mineLog(u"mine profile failed: "_qs + neteaseFailureText(reply.failure()));
        co_return reply.failure();
    }
    // A reply whose "data" is missing or not a map is still a success here: profileFrom sees an
    // empty map and returns a profile with the fallback nickname.
    const NetEaseMineProfile profile = profileFrom(mineMap(reply->value(u"data")), m_catalogue);
    mineLog(QStringLiteral("mine profile vip resolved: show=%1, badge=%2, level=%3")
                .arg(profile.showVipBadge)
                .arg(profile.vipBadgeText)
                .arg(profile.vipLevel));
    co_return R::success(profile);
}

// Gathers rows from every known place instead of stopping at the first, so a list present twice
// gives its rows twice. getMineRecentPlaySongs removes duplicates after making cards.
QList<QJsonObject> NetEaseMineData::recentPlayRows(const QJsonObject& reply) {
    QList<QJsonObject> rows;
    const auto take = [&](const QJsonValue& v) {
        if (v.isArray())
            for (const QJsonValue& e : v.toArray()) rows.append(mineMap(e));
    };
    // "data" may itself be the list. In that case mineMap turns it into an empty map below, so its
    // rows are not read a second time.
    take(reply.value(u"data"));
    static const QStringList keys{u"records"_qs, u"songs"_qs, u"list"_qs, u"songListVo"_qs, u"songListVos"_qs};
    for (const QJsonObject& m : {mineMap(reply.value(u"data")), reply})
        for (const QString& k : keys) take(m.value(k));
    const QJsonObject result = mineMap(reply.value(u"result"));
    for (const QString& k : {u"records"_qs, u"songs"_qs, u"list"_qs}) take(result.value(k));
    return rows;
}

// Prefers a count stated by the reply, trying "data", then its "page", then the top level. Failing
// that it counts the rows, and returns -1 when there are none, which means unknown and not zero.
int NetEaseMineData::recentPlayCountOf(const QJsonObject& reply) {
    const QJsonObject data = mineMap(reply.value(u"data"));
    const QJsonObject page = mineMap(data.value(u"page"));
    const QList<QJsonValue> values{data.value(u"count"),  data.value(u"total"),       data.value(u"size"),
                                   data.value(u"recordCount"), page.value(u"count"), page.value(u"total"),
                                   page.value(u"recordCount"), reply.value(u"count"), reply.value(u"total"),
                                   reply.value(u"recordCount")};
    for (const QJsonValue& v : values)
        if (const qint64 n = Client::asInt(v); n >= 0) return int(n);
    const int rows = int(recentPlayRows(reply).size());
    return rows > 0 ? rows : -1;
}

// Takes a task already made by the library and turns its result into a number. A failure is logged
// under the label and counts as 0, so one unreadable list does not spoil the whole summary.
QCoro::Task<int> NetEaseMineData::safeCount(QCoro::Task<NetEaseFavoriteLibrary::Cards> cards, QString label) {
    const auto read = co_await std::move(cards);
    if (read) co_return int(read->size());
    mineLog(label + u" failed: "_qs + read.error().message);
    co_return 0;
}

QCoro::Task<Outcome<NetEaseMineSummary>> NetEaseMineData::getMineSummary() {
    using R = Outcome<NetEaseMineSummary>;
    // The star list is asked for with a limit of 1 because its own "trackCount" is wanted, not its
    // songs.
    OrderedJson star;
    star.set(u"limit"_qs, 1).set(u"offset"_qs, 0);
    const auto liked =
        co_await m_client.get(u"/openapi/music/basic/playlist/star/get/v2"_qs, star, Client::Token::Personal);
    // This is the one part of the summary whose failure ends it; the parts read below fall back to
    // 0.
    if (!liked) {
        mineLog(u"mine summary failed: "_qs + neteaseFailureText(liked.failure()));
        co_return liked.failure();
    }
    NetEaseMineSummary summary;
    const QJsonObject data = mineMap(liked->value(u"data"));
    if (const qint64 n = Client::asInt(data.value(u"trackCount")); n >= 0) {
        summary.likedSongCount = int(n);
    } else {
        // Without a usable "trackCount" the sizes of the song lists in the reply are added up; a
        // missing list adds 0.
        for (const char* k : {"songList", "records", "tracks"})
            summary.likedSongCount += int(data.value(QLatin1String(k)).toArray().size());
    }
    // The parts are awaited one after another, so the time taken is the sum of all requests. Each
    // count is the number of cards one call returns, here for a limit of 200, not a total stated
    // by the server.
    summary.createdPlaylistCount = co_await safeCount(m_library.getMineCreatedPlaylists(200, 0),
                                                      u"mine created playlists count"_qs);
    summary.collectedPlaylistCount = co_await safeCount(m_library.getMineCollectedPlaylists(200, 0),
                                                        u"mine collected playlists count"_qs);
    OrderedJson recent;
    recent.set(u"limit"_qs, kRecentMost).set(u"qualityFlag"_qs, true);
    const auto plays =
        co_await m_client.get(u"/openapi/music/basic/song/play/record/list"_qs, recent, Client::Token::Personal);
    if (plays)
        summary.recentPlayCount = qMax(0, recentPlayCountOf(*plays));
    else
        mineLog(u"recent play count failed: /openapi/music/basic/song/play/record/list, "_qs + neteaseFailureText(plays.failure()));
    summary.followedArtistCount = co_await safeCount(m_library.getMineCollectedArtists(500, 0),
                                                     u"mine collected artists count"_qs);
    summary.collectedAlbumCount = co_await safeCount(m_library.getMineCollectedAlbums(500, 0),
                                                     u"mine collected albums count"_qs);
    co_return R::success(summary);
}

QCoro::Task<Outcome<QList<QJsonObject>>> NetEaseMineData::getMineRecentPlaySongs() {
    using R = Outcome<QList<QJsonObject>>;
    OrderedJson biz;
    biz.set(u"limit"_qs, kRecentMost).set(u"qualityFlag"_qs, true);
    const auto reply =
        co_await m_client.get(u"/openapi/music/basic/song/play/record/list"_qs, biz, Client::Token::Personal);
    if (!reply) {
        mineLog(u"mine recent songs failed: "_qs + neteaseFailureText(reply.failure()));
        co_return reply.failure();
    }
    QList<QJsonObject> cards;
    for (QJsonObject row : recentPlayRows(*reply)) {
        const QJsonObject song = mineMap(row.value(u"song"));
        // Lifts the members of the nested "song" onto the row so songCard finds them at one level.
        // The song's value replaces a row member of the same name: a row with id 9 holding a song
        // with id 5 becomes id 5.
        for (auto it = song.begin(); it != song.end(); ++it) row.insert(it.key(), it.value());
        if (const auto card = NetEaseOpenApiRecords::songCard(row)) cards.append(*card);
    }
    // Duplicates go after the cards are built, since the same song may have come from several
    // lists or been played more than once.
    co_return R::success(NetEaseOpenApiRecords::deduplicate(cards, kRecentMost));
}

// ---- collected state ----------------------------------------------------------------

bool NetEaseMineData::matchesCollected(const NetEaseFavoriteCard& card, const QString& id, const QString& title) {
    // An id names the item: another item of the same name is not it.
    if (!id.trimmed().isEmpty()) return card.id.trimmed() == id.trimmed();
    // Reached when no id was given: titles match whole, ignoring case and outer spaces. An empty
    // title matches nothing, so untitled cards are not taken for the item.
    return !title.trimmed().isEmpty() && card.title.trimmed().toLower() == title.trimmed().toLower();
}

// Has three kinds of ending: true at the first match, false once a short page shows the list has
// ended, and a failure when neither could be shown. A failure must not be read as not collected.
QCoro::Task<Outcome<bool>> NetEaseMineData::scanCollected(PageLoader loader, QString id, QString title,
                                                                    QString label) {
    using R = Outcome<bool>;
    const S s(m_catalogue);
    const qint64 started = m_clock.nowMs();
    // Holds one signature per page seen, to notice a list that stops moving forward.
    QSet<QString> signatures;
    int offset = 0;
    for (int page = 0; page < kScanMostPages; ++page) {
        // The budget covers the whole scan, not each page. If the first page takes 6 s of the 15
        // s, the second may take at most 9 s.
        const qint64 remaining = kScanBudgetMs - (m_clock.nowMs() - started);
        if (remaining <= 0) co_return R::failure(OutcomeKind::Timeout, s.neteaseCollectionStateQueryTimeout(label));
        const auto read = co_await Async::withTimeout(loader(kScanPage, offset), m_clock, remaining);
        // The result has two layers: the outer one is empty when time ran out, the inner one holds
        // the library's cards or its error. They are checked in that order before the cards are
        // touched.
        if (!read) co_return R::failure(OutcomeKind::Timeout, s.neteaseCollectionStateQueryTimeout(label));
        if (!*read) co_return R::failure(read->error().transport ? OutcomeKind::Connection : OutcomeKind::Failed, read->error().message);
        const QList<NetEaseFavoriteCard>& cards = **read;
        for (const NetEaseFavoriteCard& c : cards)
            if (matchesCollected(c, id, title)) co_return R::success(true);
        // Tested after the matches, so an item on the last page is still found. A list of exactly
        // 200 needs a third, empty page before the answer is false.
        if (cards.size() < kScanPage) co_return R::success(false);
        QStringList keys;
        // A card without an id is represented by its title, so pages of such cards can still be
        // told apart.
        for (const NetEaseFavoriteCard& c : cards) keys << (c.id.trimmed().isEmpty() ? c.title.trimmed() : c.id.trimmed());
        const QString signature = keys.join(u'|');
        // The same page coming back means the offset had no effect. Stopping here saves the
        // remaining requests and avoids a false answer from a list that was not read to its end.
        if (signature.isEmpty() || signatures.contains(signature))
            co_return R::failure(OutcomeKind::BadReply, s.neteaseCollectionPaginationRepeated(label));
        signatures.insert(signature);
        offset += int(cards.size());
    }
    // After 20 full pages, 2,000 cards, the item may still lie further on, so this is a failure
    // and not false.
    co_return R::failure(OutcomeKind::BadReply, s.neteaseCollectionPaginationLimitExceeded(label));
}

QCoro::Task<Outcome<bool>> NetEaseMineData::getDetailCollectedState(QString id, QString type, QString title) {
    using R = Outcome<bool>;
    id = id.trimmed();
    title = title.trimmed();
    type = type.trimmed().toLower();
    // With nothing to look for, or a type other than album or playlist, the answer is false and no
    // request is made.
    if ((id.isEmpty() && title.isEmpty()) || !isCollectableType(type)) co_return R::success(false);
    const S s(m_catalogue);
    // The loaders capture this reference instead of the whole object. The library itself has to
    // live until the scan is done.
    NetEaseOpenApiLibrary& library = m_library;
    if (isAlbumType(type))
        co_return co_await scanCollected([&library](int limit, int offset) { return library.getMineCollectedAlbums(limit, offset); },
                                         id, title, s.neteaseAlbumLabel());
    co_return co_await scanCollected(
        [&library](int limit, int offset) { return library.getMineCollectedPlaylists(limit, offset); }, id, title,
        s.neteasePlaylistLabel());
}

// The shared path of the changing calls. A reply's content is dropped and success carries no
// value; an empty `what` means a failure is returned without being logged here.
QCoro::Task<Outcome<>> NetEaseMineData::send(QString path, QJsonObject biz, QString what) {
    QStringList order = biz.keys();
    // The keys go in the order the OpenAPI documents them.
    static const QStringList documented{u"id"_qs, u"albumId"_qs, u"playlistId"_qs, u"songId"_qs, u"songIdList"_qs,
                                        u"isLike"_qs};
    // The keys arrive in alphabetical order and are sorted by their place in the list above:
    // "isLike" (5) and "songId" (3) go out as "songId", "isLike". A key missing from the list has
    // index -1 and sorts first, so a new key needs an entry there.
    std::sort(order.begin(), order.end(),
              [](const QString& a, const QString& b) { return documented.indexOf(a) < documented.indexOf(b); });
    const auto reply = co_await m_client.get(path, mineBiz(biz, order), Client::Token::Personal);
    if (!reply) {
        if (!what.isEmpty()) mineLog(what + u" failed: "_qs + neteaseFailureText(reply.failure()));
        co_return reply.failure();
    }
    co_return Outcome<>();
}

QCoro::Task<Outcome<bool>> NetEaseMineData::toggleDetailCollectedState(QString id, QString type,
                                                                                 QString title) {
    using R = Outcome<bool>;
    const S s(m_catalogue);
    id = id.trimmed();
    type = type.trimmed().toLower();
    // Unlike the state query, a title alone is not enough here, because the change is sent by id.
    if (id.isEmpty() || !isCollectableType(type)) co_return R::failure(OutcomeKind::Failed, s.operationFailed());
    const auto before = co_await getDetailCollectedState(id, type, title);
    // Without a known state the direction of the change is unknown, so a failed scan ends here and
    // nothing is changed.
    if (!before) co_return before;
    const bool album = isAlbumType(type);
    const QString path = album ? (*before ? u"/openapi/music/basic/album/unsub"_qs : u"/openapi/music/basic/album/sub"_qs)
                               : (*before ? u"/openapi/music/basic/playlist/unsub/v2"_qs
                                          : u"/openapi/music/basic/playlist/sub/v2"_qs);
    const QJsonObject biz = album ? QJsonObject{{u"albumId"_qs, id}} : QJsonObject{{u"id"_qs, id}};
    const Outcome<> changed = co_await send(path, biz, {});
    if (!changed.ok()) co_return changed.failure();
    // The result is the state after the change, found by a second scan with a budget of its own.
    // If this scan fails the caller gets a failure although the change was accepted.
    co_return co_await getDetailCollectedState(id, type, title);
}

QCoro::Task<Outcome<>> NetEaseMineData::collectSongToPlaylist(QString playlistId, QString songId) {
    const S s(m_catalogue);
    playlistId = playlistId.trimmed();
    songId = songId.trimmed();
    // The song is checked before the playlist, so with both empty the user is told about the
    // missing song. Neither case sends a request.
    if (songId.isEmpty()) co_return Failure{OutcomeKind::Failed, s.noSong()};
    if (playlistId.isEmpty()) co_return Failure{OutcomeKind::Failed, s.noPlaylists()};
    // The route takes a list of songs, so the single id is wrapped in an array.
    co_return co_await send(u"/openapi/music/basic/playlist/song/batch/like"_qs,
                            {{u"playlistId"_qs, playlistId}, {u"songIdList"_qs, QJsonArray{songId}}},
                            u"collect song to playlist"_qs);
}

QCoro::Task<Outcome<>> NetEaseMineData::setSongLiked(QString songId, bool liked) {
    const S s(m_catalogue);
    songId = songId.trimmed();
    if (songId.isEmpty()) co_return Failure{OutcomeKind::Failed, s.noSong()};
    const Outcome<> sent = co_await send(u"/openapi/music/basic/playlist/song/like/v2"_qs,
                                         {{u"songId"_qs, songId}, {u"isLike"_qs, liked}},
                                         liked ? u"add song to liked music"_qs : u"take song from liked music"_qs);
    // A failed request and a like both end here; the check below is for taking a like back.
    if (!sent || liked) co_return sent;
    // The platform documents no way to take a like back and may answer success
    // while keeping it: the liked songs tell whether it went.
    NetEaseOpenApiLibrary& library = m_library;
    // The title is left empty so the match rests on the song id alone.
    const Outcome<bool> stays = co_await scanCollected(
        [&library](int limit, int offset) { return library.getMineLikedSongs(limit, offset); }, songId, {},
        s.neteaseMineLiked());
    // When the scan fails it is not known whether the like went, so that failure is passed on
    // instead of a success.
    if (!stays) co_return stays.failure();
    if (*stays) {
        mineLog(u"take song from liked music: the platform kept the like"_qs);
        co_return Failure{OutcomeKind::Refused, s.uiUnlikeSongFailed()};
    }
    co_return Outcome<>();
}

// ---- the user's playlists --------------------------------------------------------

qint64 NetEaseMineData::firstNonNegativeInt(const QList<QJsonValue>& values) {
    // Numbers lose their fraction, so 12.9 reads as 12, and strings must be whole numbers after
    // trimming: " 42 " gives 42, while "12.5" is passed over. Missing and negative values leave
    // the search to go on with the next one.
    for (const QJsonValue& v : values) {
        qint64 n = -1;
        if (v.isDouble()) {
            n = qint64(v.toDouble());
        } else if (v.isString()) {
            bool ok = false;
            const qint64 parsed = v.toString().trimmed().toLongLong(&ok);
            if (ok) n = parsed;
        }
        if (n >= 0) return n;
    }
    return -1;
}

// Looks for the phrases anywhere in the title, ignoring case, so "My Liked Songs 2" matches too.
// withoutHeartPlaylist uses it when the star id has removed nothing.
bool NetEaseMineData::looksLikeHeartPlaylistTitle(const QString& title) {
    const QString t = title.trimmed().toLower();
    if (t.isEmpty()) return false;
    return t.contains(u"liked music") || t.contains(u"favorite music") || t.contains(u"liked songs");
}

std::optional<QJsonObject> NetEaseMineData::minePlaylistCard(const QJsonObject& r, const MessageCatalogue& catalogue) {
    const QString id = mineFirst({r.value(u"id"), r.value(u"playlistId"), r.value(u"playlist_id")});
    const QString name =
        mineFirst({r.value(u"name"), r.value(u"playlistName"), r.value(u"playlist_name"), r.value(u"title")});
    // A record without an id or a name gives no card, and minePlaylists leaves it out of the list.
    if (id.isEmpty() || name.isEmpty()) return std::nullopt;
    const qint64 tracks =
        firstNonNegativeInt({r.value(u"trackCount"), r.value(u"songCount"), r.value(u"musicCount"), r.value(u"count")});
    const qint64 plays = firstNonNegativeInt({r.value(u"playCount"), r.value(u"playedCount"), r.value(u"playtime")});
    const QString cover = NetEaseOpenApiRecords::imageUrl(
        r, {r.value(u"coverUrl"), r.value(u"coverPicUrl"), r.value(u"playlistCoverUrl")});
    // The two counts treat zero differently: no plays gives an empty "category", while a playlist
    // with 0 tracks still gets its count text. A count of -1, unknown, leaves either one empty.
    return QJsonObject{{u"id"_qs, id},
                       {u"title"_qs, name},
                       {u"subtitle"_qs, mineFirst({r.value(u"creatorNickName"), r.value(u"describe")})},
                       {u"coverUrl"_qs, cover},
                       {u"resourceType"_qs, u"playlist"_qs},
                       {u"vipPlayFlag"_qs, false},
                       {u"hasDolby"_qs, false},
                       {u"category"_qs, plays >= 1 ? QString::number(plays) : QString()},
                       {u"artist"_qs, tracks >= 0 ? S(catalogue).songsCountShort(tracks) : QString()}};
}

QCoro::Task<NetEaseMineData::Cards> NetEaseMineData::minePlaylists(QString path, int limit, int offset, QString what) {
    // A limit of 0 or less becomes 20 and 5000 becomes 1000; a negative offset is sent as 0.
    limit = limit <= 0 ? 20 : qMin(limit, 1000);
    OrderedJson biz;
    biz.set(u"limit"_qs, limit).set(u"offset"_qs, qMax(0, offset));
    const auto reply = co_await m_client.get(path, biz, Client::Token::Personal);
    if (!reply) {
        mineLog(what + u" failed: "_qs + neteaseFailureText(reply.failure()));
        co_return reply.failure();
    }
    const auto records = NetEaseOpenApiLibrary::extractRecords(
        *reply, {u"records"_qs, u"list"_qs, u"playlists"_qs, u"playlist"_qs, u"result"_qs, u"recoreds"_qs});
    // No recognisable list is a bad reply, unlike a list without records, which is a success with
    // no cards.
    if (!records) {
        mineLog(what + u" failed: unreadable playlists"_qs);
        co_return Cards::failure(OutcomeKind::BadReply);
    }
    QList<QJsonObject> cards;
    for (const QJsonObject& r : *records)
        if (const auto c = minePlaylistCard(r, m_catalogue)) cards.append(*c);
    co_return Cards::success(NetEaseOpenApiRecords::deduplicate(cards, limit));
}

QCoro::Task<NetEaseMineData::Cards> NetEaseMineData::getMineCollectedPlaylists(int limit, int offset) {
    return minePlaylists(u"/openapi/music/basic/playlist/subed/get/v2"_qs, limit, offset,
                         u"mine collected playlists"_qs);
}

QCoro::Task<NetEaseMineData::Cards> NetEaseMineData::getMineCreatedPlaylists(int limit, int offset,
                                                                             bool excludeHeartPlaylist) {
    // The filter runs on the page already fetched, so the result can be shorter than the limit
    // without being the last page.
    auto cards = co_await minePlaylists(u"/openapi/music/basic/playlist/created/get/v2"_qs, limit, offset,
                                        u"mine created playlists"_qs);
    if (!cards || !excludeHeartPlaylist) co_return cards;
    co_return Cards::success(co_await withoutHeartPlaylist(std::move(*cards)));
}

// A failed star lookup falls back to the title; it never fails the list.
QCoro::Task<QList<QJsonObject>> NetEaseMineData::withoutHeartPlaylist(QList<QJsonObject> cards) {
    // Saves the star request when there is nothing to filter.
    if (cards.isEmpty()) co_return cards;
    OrderedJson biz;
    biz.set(u"limit"_qs, 1).set(u"offset"_qs, 0);
    const auto star =
        co_await m_client.get(u"/openapi/music/basic/playlist/star/get/v2"_qs, biz, Client::Token::Personal);
    const QString starId = star ? Client::asString(mineMap(star->value(u"data")).value(u"id")) : QString();
    if (!star) mineLog(u"liked-music playlist lookup failed: "_qs + neteaseFailureText(star.failure()));
    if (!starId.isEmpty()) {
        const auto removed = cards.removeIf([&](const QJsonObject& c) { return c.value(u"id").toString() == starId; });
        // Once the id has removed a card the titles are not checked, so the user's own playlist
        // named like the liked-music list stays. The title check runs when the lookup failed, gave
        // no id, or the id is not on this page.
        if (removed > 0) co_return cards;
    }
    cards.removeIf([](const QJsonObject& c) { return looksLikeHeartPlaylistTitle(c.value(u"title").toString()); });
    co_return cards;
}
