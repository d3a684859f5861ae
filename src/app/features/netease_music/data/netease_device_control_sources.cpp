// The firmware-gated forms of the NetEase hand-over: collections by their id,
// snapshot queues, and appends to the player's current queue.
#include "data/services/device_api/api_service.h"
#include "data/services/support/version_service.h"
#include "features/netease_music/data/netease_device_control.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_music_api.h"
#include <QRegularExpression>
#include <QSet>

namespace {
// noquote prints the text as it stands; without it qCInfo would wrap the QString in quotes and
// escape characters in it.
void sourcesLog(const QString& line) { qCInfo(lcStreaming).noquote() << QStringLiteral("[NetEaseDeviceControl] ") + line; }

// The song card of a request that names its collection.
NeteaseMusicApi::PlayCard sourceModeCard(const NetEaseQueueCard& card, const QString& category, const QString& subtitle) {
    NeteaseMusicApi::PlayCard c;
    c.id = card.resolvedSongId();
    c.title = card.title;
    c.subtitle = subtitle;
    // The card describes the song even when a collection is played; the collection travels beside
    // it as the request's one track, built by sourceTrack.
    c.resourceType = u"song"_qs;
    c.category = category;
    c.imageUrl = card.coverUrl;
    c.artist = card.shownArtist();
    return c;
}

// The collection a source play names, by its id alone.
NeteaseMusicApi::PlayTrack sourceTrack(const QString& sourceId) {
    NeteaseMusicApi::PlayTrack t;
    t.id = sourceId;
    return t;
}

// Selected belongs to a row's position, not to the card, so the caller decides it; playSnapshot
// sets it on one row of the queue.
NeteaseMusicApi::PlayTrack snapshotTrack(const NetEaseQueueCard& card, bool selected) {
    NeteaseMusicApi::PlayTrack t;
    t.id = card.resolvedSongId();
    t.title = card.title;
    t.artist = card.shownArtist();
    t.album = card.subtitle;
    t.coverUrl = card.coverUrl;
    t.selected = selected;
    return t;
}

// The first `most` cards of distinct song ids that `keep` lets through, in order.
QList<NetEaseQueueCard> uniqueSongs(const QList<NetEaseQueueCard>& cards, int most,
                                    const std::function<bool(const NetEaseQueueCard&)>& keep) {
    QList<NetEaseQueueCard> out;
    QSet<QString> seen;
    for (const NetEaseQueueCard& c : cards) {
        const QString id = c.resolvedSongId();
        // An id is remembered only once its card is taken: when keep turns a card down, a later
        // card with the same id still gets its chance.
        if (id.isEmpty() || seen.contains(id) || !keep(c)) continue;
        seen.insert(id);
        out.append(c);
        // Tested after the append, so most has to be at least 1. With kSnapshotMost at 12 the loop
        // stops on the twelfth distinct song and later cards are not looked at.
        if (out.size() >= most) break;
    }
    return out;
}

// Compares resolved ids, the same key uniqueSongs filters by, so a hit is the only row with that
// song in such a list; -1 means it is not there.
int indexOfSong(const QList<NetEaseQueueCard>& cards, const QString& songId) {
    for (int i = 0; i < cards.size(); ++i)
        if (cards.at(i).resolvedSongId() == songId) return i;
    return -1;
}

// The logged line is also the failure's message. Callers return it before they begin a pending
// play or send a request, so there is nothing to undo.
Failure sourcesAborted(const QString& what) {
    sourcesLog(what);
    return Failure{OutcomeKind::Failed, what};
}
}  // namespace

// ---- categories and firmware ---------------------------------------------------------

QString NetEaseDeviceControl::normalizeSourceCategory(const QString& category) {
    // The match is exact after trimming: " album " gives "album", while "Album" gives an empty
    // string, which callers read as no usable category.
    static const QSet<QString> valid{u"playlist"_qs,        u"album"_qs,          u"artist"_qs,
                                     u"toplist"_qs,         u"daily_recommend"_qs, u"heart_mode"_qs,
                                     u"private_roam"_qs,    u"love_song"_qs,      u"favorite_music"_qs,
                                     u"recently_played"_qs, u"hires"_qs,          u"surround_sound"_qs,
                                     u"master_quality"_qs,  u"high_def_audio"_qs};
    const QString c = category.trimmed();
    return valid.contains(c) ? c : QString();
}

bool NetEaseDeviceControl::isHifiCategory(const QString& category) {
    // These four must also stand in the valid set of normalizeSourceCategory; a name listed only
    // here would be emptied before the lookup and never count as hi-fi.
    static const QSet<QString> hifi{u"hires"_qs, u"surround_sound"_qs, u"master_quality"_qs, u"high_def_audio"_qs};
    return hifi.contains(normalizeSourceCategory(category));
}

std::optional<QString> NetEaseDeviceControl::semanticVersion(const QString& sign) {
    static const QRegularExpression shape(u"^\\d+(?:\\.\\d+){0,2}$"_qs);
    const QString s = sign.trimmed();
    if (!shape.match(s).hasMatch()) return std::nullopt;
    return s;
}

// The gates are worked out from the sign, so the four values go together; a gate left behind would
// answer for firmware that is no longer known.
void NetEaseDeviceControl::clearDeviceCapabilityCache() {
    m_sign.reset();
    m_sourceIdGate.reset();
    m_snapshotGate.reset();
    m_hifiSnapshotGate.reset();
}

// Runs at the start of each capability question, which makes a change of player show up lazily, at
// the next question. With the same identity it leaves the cached answers alone.
void NetEaseDeviceControl::followDevice() {
    const QString identity = NeteaseMusicApi::playerIdentity(m_player.api());
    if (identity == m_deviceIdentity) return;
    if (!m_deviceIdentity.isEmpty()) sourcesLog(QStringLiteral("player changed; its firmware is read again"));
    m_deviceIdentity = identity;
    clearDeviceCapabilityCache();
}

QCoro::Task<bool> NetEaseDeviceControl::supportsSourceIdPlayMode() {
    // Has to come first: it may empty the gate tested next, and it sets m_deviceIdentity, by which
    // an earlier login answer is looked up below.
    followDevice();
    if (m_sourceIdGate) {
        const bool known = *m_sourceIdGate;
        co_return known;
    }
    // The sign-in check before a play has just asked the player's login: its answer carries the sign.
    if (const std::optional<QJsonObject> answered = m_player.answeredLoginOf(m_deviceIdentity)) co_return adoptSign(*answered);
    const auto reply = co_await m_player.neteaseMusicLogin(false);
    if (!reply.ok()) {
        sourcesLog(QStringLiteral("_supportsSourceIdPlayModeByVersion failed: ") + reply.error.toString());
        // A failed login is cached as a closed gate too, so the player is not asked again on each
        // play. m_sign stays empty, and the answer holds until the cache is cleared.
        m_sourceIdGate = false;
        co_return false;
    }
    co_return adoptSign(reply->raw);
}

bool NetEaseDeviceControl::adoptSign(const QJsonObject& raw) {
    // The sign at the top level wins; the one inside data is read only when the first is absent,
    // blank or not a string.
    QString sign = raw.value(u"sign").toString().trimmed();
    if (sign.isEmpty() && raw.value(u"data").isObject())
        sign = raw.value(u"data").toObject().value(u"sign").toString().trimmed();
    m_sign = sign.isEmpty() ? std::nullopt : std::optional<QString>(sign);
    const auto version = semanticVersion(sign);
    // The bound is inclusive: a sign of "1.0.6" opens source plays, "1.0.5" does not, and a sign
    // that is no plain version gives false without a comparison.
    m_sourceIdGate = version && VersionService::compareVersion(*version, u"1.0.6"_qs) >= 0;
    const bool open = *m_sourceIdGate;
    sourcesLog(QStringLiteral("firmware sign=%1 source play=%2").arg(sign).arg(open));
    return open;
}

// The reference is held across a suspension, so it must name one of this object's own gate
// members, never a caller's local; the version text is taken by value for the same reason.
QCoro::Task<bool> NetEaseDeviceControl::gate(std::optional<bool>& cached, QString least) {
    followDevice();
    if (!cached) {
        // Awaited for its side effect of filling m_sign; the returned bool concerns another
        // version and is dropped. If the login failed, m_sign is still empty, no version is found
        // and this gate is cached as false.
        if (!m_sign) co_await supportsSourceIdPlayMode();
        const auto version = semanticVersion(m_sign.value_or(QString()));
        cached = version && VersionService::compareVersion(*version, least) >= 0;
    }
    const bool open = *cached;
    co_return open;
}

QCoro::Task<bool> NetEaseDeviceControl::supportsSnapshotQueueMode() { return gate(m_snapshotGate, u"1.0.7"_qs); }
QCoro::Task<bool> NetEaseDeviceControl::supportsHifiSnapshotQueueMode() {
    return gate(m_hifiSnapshotGate, u"1.0.8"_qs);
}

// ---- plays ---------------------------------------------------------------------

QCoro::Task<Outcome<>> NetEaseDeviceControl::playSingleFromSource(NetEaseQueueCard card, Source source,
                                                                  bool forceLegacy) {
    const QString songId = card.resolvedSongId();
    if (songId.isEmpty()) co_return sourcesAborted(u"playSingleFromCard aborted: empty songId"_qs);
    // A blank category in the source falls back to the card's own. One that is filled in but
    // unknown does not: it normalises to empty and leads to the legacy play.
    const QString category =
        normalizeSourceCategory(source.category.trimmed().isEmpty() ? card.category : source.category);
    const QString sourceId = source.id.trimmed();
    if (forceLegacy || category.isEmpty() || sourceId.isEmpty() || card.title.trimmed().isEmpty())
        co_return co_await playSingleFromCard(std::move(card));
    // Begun before the firmware question, which may wait on a login, so the song already shows as
    // pending during that wait.
    const quint64 pending = beginFeedback(card);
    if (!co_await supportsSourceIdPlayMode()) {
        // The fallback is a hand-over of its own, so the pending play begun here ends first and
        // does not linger beside it.
        dropFeedback(pending);
        co_return co_await playSingleFromCard(std::move(card));
    }
    Send request;
    request.card = sourceModeCard(card, category, source.subtitle);
    // The only track is the collection's id; the songs themselves are not listed, and the card
    // tells which one was tapped.
    request.tracks.append(sourceTrack(sourceId));
    request.defaultCoverUrl = source.coverUrl;
    request.defaultAlbum = source.title;
    co_return finishFeedback(pending, co_await send(std::move(request)));
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::playCollectionFromSource(QList<NetEaseQueueCard> songs, Source source,
                                                                      AppendOnFailure appendOnFailure) {
    if (songs.isEmpty()) co_return sourcesAborted(u"playCollectionFromSourceWithVersionMode aborted: songs is empty"_qs);
    const NetEaseQueueCard first = songs.first();
    const quint64 pending = beginFeedback(first);
    const QString sourceId = source.id.trimmed();
    const QString category = normalizeSourceCategory(source.category);
    QString why;
    // The first reason found is kept, and an empty one means the source form can be used. The
    // cheap metadata test stands before the firmware test, so a play without a source never waits
    // on a login.
    if (sourceId.isEmpty() || source.category.trimmed().isEmpty())
        why = u"fallback: empty source metadata"_qs;
    else if (!co_await supportsSourceIdPlayMode())
        why = u"fallback to legacy mode, sign="_qs + m_sign.value_or(QString());
    else if (category.isEmpty())
        why = u"fallback: invalid sourceCategory="_qs + source.category;
    else if (first.resolvedSongId().isEmpty() || first.title.trimmed().isEmpty())
        why = u"fallback: invalid first song"_qs;
    if (why.isEmpty()) {
        Send request;
        request.card = sourceModeCard(first, category, source.subtitle);
        request.tracks.append(sourceTrack(sourceId));
        request.defaultCoverUrl = source.coverUrl;
        request.defaultAlbum = source.title.trimmed().isEmpty() ? first.title : source.title;
        // The frame keeps its own share of the flag, since this object may be destroyed while the
        // coroutine waits. It is read after the last wait and before finishFeedback, which works
        // on the object.
        const std::shared_ptr<bool> alive = m_alive;
        const Answer reply = co_await send(std::move(request));
        if (!confirmed(reply) && appendOnFailure) co_await appendOnFailure(first);
        if (!*alive) co_return Failure{OutcomeKind::Cancelled};
        co_return finishFeedback(pending, reply);
    }
    sourcesLog(why);
    // The list form sends the songs themselves, so the source only lends its title and cover as
    // defaults.
    ListPlay play;
    play.defaultAlbum = source.title;
    play.defaultCoverUrl = source.coverUrl;
    play.appendOnFailure = std::move(appendOnFailure);
    const ListAnswer answer = co_await sendList(std::move(songs), std::move(play));
    // The list play pended the same first song; a refusal ends this one too, an overtaken play leaves it to the newer.
    if (!answer.outcome.ok() && !answer.superseded) dropFeedback(pending);
    co_return answer.outcome;
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::playSnapshot(Snapshot snapshot) {
    const NetEaseQueueCard& tapped = snapshot.tapped;
    const QString songId = tapped.resolvedSongId();
    const quint64 pending = beginFeedback(tapped);
    // The selection holds at most 12 songs, so the tapped one can be missing: as the thirteenth
    // distinct song it gives -1.
    const int chosen = indexOfSong(snapshot.selection, songId);
    // A missing song short-circuits the test, so the firmware is not asked and the song plays
    // alone. Otherwise hi-fi queues and heart queues each ask their own gate.
    const bool open = chosen >= 0 && (snapshot.hifi ? co_await supportsHifiSnapshotQueueMode()
                                                    : co_await supportsSnapshotQueueMode());
    if (!open) {
        sourcesLog(u"snapshot queue unavailable; the song plays alone"_qs);
        dropFeedback(pending);
        co_return co_await playSingleFromCard(std::move(snapshot.tapped));
    }
    Send request;
    request.card = sourceModeCard(tapped, snapshot.category, tapped.subtitle);
    // Only heart queues name a playlist; a blank id is replaced by the fixed word "love_song" so
    // the field is not sent empty.
    if (!snapshot.hifi)
        request.card.extPlaylistId = snapshot.sourceId.trimmed().isEmpty() ? u"love_song"_qs : snapshot.sourceId;
    request.card.queueMode = u"snapshot"_qs;
    // Ids in the selection are unique, so exactly one row is marked selected.
    for (int i = 0; i < snapshot.selection.size(); ++i)
        request.tracks.append(snapshotTrack(snapshot.selection.at(i), i == chosen));
    request.defaultCoverUrl = tapped.coverUrl;
    request.defaultAlbum = snapshot.title;
    // A hi-fi request gives the position as well as the mark: the third song sends 2. A heart
    // request leaves the index at 0 and marks the song by its selected row.
    if (snapshot.hifi) request.currentIndex = chosen;
    co_return finishFeedback(pending, co_await send(std::move(request)));
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::playHeartSongFromSnapshot(NetEaseQueueCard tapped,
                                                                       QList<NetEaseQueueCard> songs,
                                                                       QString sourceId, QString title) {
    if (tapped.resolvedSongId().isEmpty())
        co_return sourcesAborted(u"playHeartSongFromSnapshot aborted: empty songId"_qs);
    // Every card with a song id is let through here; removing duplicates and the limit of 12 are
    // left to uniqueSongs.
    Snapshot snapshot{tapped, uniqueSongs(songs, kSnapshotMost, [](const NetEaseQueueCard&) { return true; }),
                      u"love_song"_qs, sourceId, title, false};
    co_return co_await playSnapshot(std::move(snapshot));
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::playHifiSongFromSnapshot(NetEaseQueueCard tapped,
                                                                      QList<NetEaseQueueCard> cards,
                                                                      QString category, QString title) {
    if (tapped.resolvedSongId().isEmpty())
        co_return sourcesAborted(u"playHifiSongFromSnapshot aborted: empty songId"_qs);
    if (!isHifiCategory(category)) co_return co_await playSingleFromCard(std::move(tapped));
    static const QSet<QString> songKinds{u"song"_qs, u"songs"_qs, u"track"_qs, u"tracks"_qs};
    // A card counts as a song by its kind, compared trimmed and in lower case (" Tracks " passes),
    // or by a filled songId. An album card without a songId is left out even if an id can be
    // resolved from it.
    Snapshot snapshot{tapped, uniqueSongs(cards, kSnapshotMost, [](const NetEaseQueueCard& c) {
                          return songKinds.contains(c.kind.trimmed().toLower()) || !c.songId.trimmed().isEmpty();
                      }),
                      normalizeSourceCategory(category), {}, title, true};
    co_return co_await playSnapshot(std::move(snapshot));
}

// ---- the player's queue ----------------------------------------------------------

QCoro::Task<NetEaseDeviceControl::Answer> NetEaseDeviceControl::sendListAdd(
    QString action, std::optional<NeteaseMusicApi::ListAddCard> card, QList<NeteaseMusicApi::ListAddTrack> tracks,
    Source source) {
    NeteaseMusicApi::ListAddOptions options;
    options.card = std::move(card);
    options.tracks = std::move(tracks);
    // Song appends pass an empty Source, so these four fields stay empty for them; only a
    // collection append fills them.
    options.sourceId = source.id.trimmed();
    options.sourceResourceType = source.category.trimmed();
    options.defaultAlbum = source.title.trimmed();
    options.defaultCoverUrl = source.coverUrl.trimmed();
    const auto reply = co_await m_player.neteaseMusicListAdd(action, std::nullopt, std::move(options));
    if (!reply.ok()) sourcesLog(QStringLiteral("queue append failed: ") + reply.error.toString());
    co_return appendAnswerOf(reply);
}

QCoro::Task<Outcome<QString>> NetEaseDeviceControl::addSingleToCurrentPlaylist(NetEaseQueueCard card) {
    const QString songId = card.resolvedSongId();
    if (songId.isEmpty()) co_return sourcesAborted(u"addSingleToCurrentPlaylistFromCard aborted: empty songId"_qs);
    if (card.title.trimmed().isEmpty())
        co_return sourcesAborted(u"addSingleToCurrentPlaylistFromCard aborted: empty title, songId="_qs + songId);
    const QString artist = card.shownArtist();
    const NeteaseMusicApi::ListAddCard added{songId, card.title, artist, card.coverUrl, artist};
    const Answer reply = co_await sendListAdd(u"add_song_to_current_playlist"_qs, added, {}, {});
    // Any answer that is not a failure returns the player's words, including one accepted but not
    // confirmed.
    if (!reply.ok()) co_return reply.failure();
    co_return reply.value().said;
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::addListToCurrentPlaylist(QList<NetEaseQueueCard> cards) {
    if (cards.isEmpty()) co_return sourcesAborted(u"addListToCurrentPlaylistFromCards aborted: cards is empty"_qs);
    QList<NeteaseMusicApi::ListAddTrack> entries;
    for (int i = 0; i < cards.size(); ++i) {
        const QString id = cards.at(i).resolvedSongId();
        if (id.isEmpty()) continue;  // skipped, still counted in the places
        // The place comes from the position in the caller's list, not in entries: with the second
        // of three cards lacking an id, the others are sent as places 1 and 3.
        entries.append({id, i + 1, cards.at(i).title});
    }
    if (entries.isEmpty())
        co_return sourcesAborted(u"addListToCurrentPlaylistFromCards aborted: normalized tracks is empty"_qs);
    Answer reply;
    // Entries is not empty here, so at least one request goes out and reply holds a real answer.
    // 25 entries go as 10, 10 and 5, one after another, which keeps their order.
    for (int from = 0; from < entries.size(); from += kAppendChunk) {
        reply = co_await sendListAdd(u"add_list_to_current_playlist"_qs, std::nullopt, entries.mid(from, kAppendChunk),
                                     {});
        if (!confirmed(reply)) break;
    }
    co_return doneOf(reply);
}

QCoro::Task<Outcome<>> NetEaseDeviceControl::addCollectionToCurrentPlaylistFromSource(Source source) {
    if (source.id.trimmed().isEmpty())
        co_return sourcesAborted(u"addCollectionToCurrentPlaylistFromSource aborted: empty source metadata"_qs);
    const QString category = normalizeSourceCategory(source.category);
    if (category.isEmpty())
        co_return sourcesAborted(u"addCollectionToCurrentPlaylistFromSource aborted: invalid sourceResourceType="_qs +
                                 source.category);
    // The trimmed form replaces the given one, so the request carries exactly a name from the
    // valid set.
    source.category = category;
    // No tracks are sent: the id and category alone name the collection to append.
    co_return doneOf(co_await sendListAdd(u"add_list_to_current_playlist"_qs, std::nullopt, {}, std::move(source)));
}
