#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QList>
#include <QString>

// A Kugou song as its device control takes it.
struct APP_EXPORT KugouQueueTrack {
    QString id;
    QString title;
    QString artist;
    QString album;
    QString albumImage;
    QString resourceType = QStringLiteral("song");
    QString mediaId;
    QString audioUrl;
    QString qualityLabel;
    QString highestQuality;
    qint64 durationMs = 0;
};

// Where a Kugou queue came from.
struct APP_EXPORT KugouQueueOrigin {
    QString type;
    QString id;
    QString name;
    QString keyword;
};

// The search hits as the service's own queue, for a player that cannot keep
// its queue. "Not available" until the service's client builds a real one.
class APP_EXPORT KugouQueueHandOver {
public:
    virtual ~KugouQueueHandOver() = default;
    // Succeeds also when the player reports the playback as pending; a
    // failure's message is the player's own text (may be empty).
    virtual QCoro::Task<Outcome<>> playTrackList(QList<KugouQueueTrack> tracks, int index, KugouQueueOrigin origin,
                                                 KugouQueueTrack card, QString defaultAlbum, QString defaultCoverUrl);
};
