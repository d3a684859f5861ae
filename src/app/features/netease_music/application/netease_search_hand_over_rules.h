#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include <QJsonObject>
#include <QList>
#include <optional>

// How NetEase's search hits become the service's queue and the cards of its
// album and artist pages.
struct APP_EXPORT NeteaseSearchHandOverRules {
    // The hit's song id; empty when it carries none.
    static QString songId(const MusicModel& hit);
    // One card per distinct non-empty song id, in result order.
    static QList<NetEaseQueueCard> queue(const QList<MusicModel>& hits);
    // The album card among the album hits titled as the hit's album; none when no hit is.
    static std::optional<NetEaseQueueCard> albumOf(const MusicModel& hit, const QList<QJsonObject>& albums);
    // The artist card among the artist hits named as the hit's artist, else one made of the name;
    // none when the hit names no artist.
    static std::optional<NetEaseQueueCard> artistOf(const MusicModel& hit, const QList<QJsonObject>& artists);
};
