#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include <QJsonObject>
#include <QList>
#include <optional>

// How Apple Music's search hits become the service's queue, how its reply
// reads, and which album and artist pages belong to a hit.
struct APP_EXPORT AppleMusicSearchHandOverRules {
    static constexpr int kQueueLimit = 10;

    // The hit's song id (from its address's query, its ids, else its address); empty without one.
    static QString songId(const MusicModel& hit);
    // The hit's web address (http or https with a host), else empty.
    static QString targetUrl(const MusicModel& hit);
    // One track per distinct non-empty song id, in result order, at most the first ten.
    static QList<AppleMusicQueueTrack> queue(const QList<MusicModel>& hits);
    // The player took the queue: "code" the number 1 or 200, or "success" true.
    static bool replyConfirmed(const QJsonObject& reply);
    // The album page's record for a hit: the album hit titled as its album, else one made of the
    // album id in its web address; none without either.
    static std::optional<QJsonObject> albumOf(const MusicModel& hit, const QList<QJsonObject>& albums);
    // The artist hit named as the hit's artist, else a record made of the name and the song id; none
    // when the name is blank.
    static std::optional<QJsonObject> artistOf(const MusicModel& hit, const QList<QJsonObject>& artists);
};
