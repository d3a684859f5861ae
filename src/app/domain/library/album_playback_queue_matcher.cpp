#include "domain/library/album_playback_queue_matcher.h"
#include "domain/playback/local_track_path_utils.h"
#include "data/models/playback/current_playlist_item.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

struct AlbumQueueKey {
    QString text;  // ["<comparable path>",<track>] without blanks
    QString path;
    qint64 track = 0;
};

AlbumQueueKey albumQueueKey(const QString& path, std::optional<qint64> trackId) {
    const auto parsed = LocalTrackPathUtils::parseComparablePlaybackPath(path, trackId);
    const qint64 track = parsed.trackId.value_or(0);
    const QString text = QString::fromUtf8(
        QJsonDocument(QJsonArray{parsed.comparablePath, track}).toJson(QJsonDocument::Compact));
    return {text, parsed.comparablePath, track};
}

}  // namespace

AlbumPlaybackQueueMatcher::AlbumPlaybackQueueMatcher(const QString& albumName, QList<MusicModel> songs,
                                                     int minimumCount)
    : m_albumKey(albumName.trimmed().toLower()), m_songs(std::move(songs)), m_minimumCount(minimumCount) {}

std::optional<QString> AlbumPlaybackQueueMatcher::fingerprint(const QList<CurrentPlaylistItem>& queue,
                                                              int totalCount) const {
    if (m_albumKey.isEmpty() || totalCount < 1 || totalCount < m_minimumCount || totalCount != queue.size())
        return std::nullopt;
    QHash<QString, const CurrentPlaylistItem*> byKey;
    QStringList keys;
    for (const auto& entry : queue) {
        if (entry.album.trimmed().toLower() != m_albumKey) return std::nullopt;
        const auto key = albumQueueKey(entry.musicPath, entry.trackId);
        if (key.path.isEmpty() || byKey.contains(key.text)) return std::nullopt;
        byKey.insert(key.text, &entry);
        keys.append(key.text);
    }
    for (const auto& song : m_songs) {
        const auto key = albumQueueKey(song.path, song.trackId);
        const auto* entry = byKey.value(key.text);
        if (!entry) return std::nullopt;
        if (key.track == 0) {
            // Segments of one file without track numbers differ by their offsets.
            const qint64 start = song.startOffset.value_or(0);
            const qint64 end = song.endOffset.value_or(0);
            if ((start > 0 && start != entry->startOffset) || (end > 0 && end != entry->endOffset))
                return std::nullopt;
        }
    }
    std::sort(keys.begin(), keys.end());
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact));
}
