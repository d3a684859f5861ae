#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/search_play_result.h"
#include "domain/search/search_music_source.h"
#include "data/services/streaming/search_queue_hand_overs.h"
#include <QJsonObject>
#include <QList>
#include <optional>
#include <utility>

// The tapped element first, then the rest in order: for players that ignore
// the start index of a queue. Any index outside 1..length-1 gives an
// unchanged copy.
template <class T>
QList<T> rotateSearchQueueForLegacyPlayback(const QList<T>& list, int index) {
    if (index <= 0 || index >= list.size()) return list;
    return list.mid(index) + list.mid(0, index);
}

// How the search hits of a streaming service become that service's queue
// when the player cannot play a hit while keeping its own queue.
struct APP_EXPORT SearchHandOverPolicy {
    static constexpr int kAppleQueueLimit = 10;
    // Longest stretch of a player's reply that goes into the log.
    static constexpr int kLoggedReplyChars = 512;

    // Song ids of a hit; empty when the hit carries none.
    static QString neteaseSongId(const MusicModel& hit);
    static QString kugouSongId(const MusicModel& hit);
    static QString appleSongId(const MusicModel& hit);
    // The hit's web address (http or https with a host), else empty.
    static QString appleTargetUrl(const MusicModel& hit);

    // One entry per distinct non-empty song id, in result order.
    static QList<NetEaseQueueCard> neteaseQueue(const QList<MusicModel>& hits);
    static QList<KugouQueueTrack> kugouQueue(const QList<MusicModel>& hits);
    // Likewise, but at most the first ten distinct songs.
    static QList<AppleMusicQueueTrack> appleQueue(const QList<MusicModel>& hits);

    // A QQ Music item's identity: its song identity, else its first id, else kind, title and artist.
    static QString qqIdentity(const QJsonObject& item);
    static bool qqPlayable(const QJsonObject& item);
    // A QQ Music row's look from the service's state of its item and whether the row is being started.
    static QString qqRowState(const QString& serviceState, bool pending);
    // The artist record the service's artist page opens with, made of a song item.
    static QJsonObject qqArtistOf(const QJsonObject& item);
    // The item's place among the QQ Music hits (the same item, else the same identity), or -1.
    static int qqQueueIndex(const QList<QJsonObject>& items, const QJsonObject& item);

    // The player took an Apple Music queue: "code" the number 1 or 200, or "success" true.
    static bool appleReplyConfirmed(const QJsonObject& reply);
    // A QQ Music reply whose "code", as text, is "200".
    static bool qqReplyOk(const QJsonObject& reply);
    // A reply for the log: secrets masked, cut to kLoggedReplyChars.
    static QString replyForLog(const QJsonObject& reply);

    // The NetEase album card among the album hits titled as the hit's album; none when no hit is.
    static std::optional<NetEaseQueueCard> neteaseAlbumOf(const MusicModel& hit, const QList<QJsonObject>& albums);
    // The artist card among the artist hits named as the hit's artist, else one made of the name;
    // none when the hit names no artist.
    static std::optional<NetEaseQueueCard> neteaseArtistOf(const MusicModel& hit, const QList<QJsonObject>& artists);
    // Rodaz OvAv album or singer records whose `field` (albumName, singerName), trimmed, is `name`.
    static QList<QJsonObject> kugouNamed(const QList<QJsonObject>& records, const char* field, const QString& name);
    // The Apple Music album page's record for a hit: the album hit titled as its album, else one made
    // of the album id in its web address; none without either.
    static std::optional<QJsonObject> appleAlbumOf(const MusicModel& hit, const QList<QJsonObject>& albums);
    // The artist hit named as the hit's artist, else a record made of the name and the song id; none
    // when the name is blank.
    static std::optional<QJsonObject> appleArtistOf(const MusicModel& hit, const QList<QJsonObject>& artists);
    // The album and artist names a hit shows: its own, else the unknown-album and unknown-artist texts.
    static QString displayAlbum(const MusicModel& hit);
    static QString displayArtist(const MusicModel& hit);

    // What play next asks the player for: the keep-queue source and the hit's item.
    struct PlayNextRequest {
        QString source;
        QJsonObject item;
    };
    // A streaming hit's request; none when its source has no play next or the hit no song id.
    static std::optional<PlayNextRequest> playNextRequest(SearchMusicSource source, const MusicModel& hit);
    // A QQ Music item's request: the service's own record rides along for the player.
    static PlayNextRequest qqPlayNextRequest(const QJsonObject& item);
    // The toast for the player's answer: a catalogue key, else the player's text.
    static std::pair<QString, QString> playNextFeedback(const SearchPlayResult& result);
};
