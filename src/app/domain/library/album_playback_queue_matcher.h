#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include <QList>
#include <QString>
#include <optional>

struct CurrentPlaylistItem;

// Tells, after an album play command, whether the device's queue holds
// exactly that album: successive reads are compared by their fingerprint.
class APP_EXPORT AlbumPlaybackQueueMatcher {
public:
    AlbumPlaybackQueueMatcher(const QString& albumName, QList<MusicModel> songs, int minimumCount);

    // None until the whole queue is read and every entry and song checks out.
    std::optional<QString> fingerprint(const QList<CurrentPlaylistItem>& queue, int totalCount) const;

private:
    QString m_albumKey;
    QList<MusicModel> m_songs;
    int m_minimumCount;
};
