#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "features/kugou_music/data/kugou_queue_hand_over.h"
#include <QJsonObject>
#include <QList>

// How Kugou's search hits become the service's queue, and which album and
// singer records belong to a hit.
struct APP_EXPORT KugouSearchHandOverRules {
    // The hit's song id: its music or track id, else the one in its Kugou path; empty without one.
    static QString songId(const MusicModel& hit);
    // One track per distinct non-empty song id, in result order.
    static QList<KugouQueueTrack> queue(const QList<MusicModel>& hits);
    // Album or singer records whose `field` (albumName, singerName), trimmed, is `name`.
    static QList<QJsonObject> named(const QList<QJsonObject>& records, const char* field, const QString& name);
};
