#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/current_playlist_response.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// One page of the device's queue as the sheet uses it: de-duplicated within
// the page, with the playing entry worked out when the device left it out.
struct APP_EXPORT PlayQueuePage {
    int page = 0;
    QList<CurrentPlaylistItem> items;
    int total = 0;
    bool hasMore = false;
    int pageStart = 0;
    int currentIndex = -1;
    int currentPage = -1;
    std::optional<CurrentPlaylistItem> currentItem;

    static constexpr int kPageSize = 500;
    // None when the reply is a failure (any code but 1 or 200).
    static std::optional<PlayQueuePage> fromReply(const CurrentPlaylistResponse& reply, int page);
    // Where the playing entry sits in `items`, -1 when not there; `hooks` tell
    // the services' entries apart.
    int focusIndex(const StreamingPlaybackHookSet& hooks) const;
    // The page to fetch instead when the playing entry moved off this one, -1 when none.
    int redirectPage(const StreamingPlaybackHookSet& hooks) const;
};

// What plays now, as the queue's current-entry match reads it.
struct APP_EXPORT PlayQueueNowPlaying {
    std::optional<ThirdPartyMusicInfo> appTrack;
    std::optional<MusicModel> localTrack;
};

// The loaded stretch of the device's play queue: pages merged in queue order,
// CUE tracks replacing the whole-file entry of their file, repeats dropped.
class APP_EXPORT PlayQueueWindow {
public:
    using HookSet = StreamingPlaybackHookSet;

    // The registered services, which tell their entries apart (none until set).
    void setPlaybackHooks(const HookSet& hooks) { m_hooks = &hooks; }
    const HookSet& playbackHooks() const;

    const QList<CurrentPlaylistItem>& items() const { return m_items; }
    int start() const { return m_start; }
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }

    void replace(const QList<CurrentPlaylistItem>& items, int pageStart);
    // Returns how many loaded entries were dropped (whole files that their CUE tracks replace).
    int append(const QList<CurrentPlaylistItem>& items);
    void prepend(const QList<CurrentPlaylistItem>& items, int pageStart);
    // Drops the first entry with `key`; false when none has it.
    bool removeKey(const QString& key);
    void clear();
    int indexOfKey(const QString& key) const;

    // "01", "02", … : the entry's place in the whole queue.
    QString indexLabel(int position) const;

    // The package of the managed app an entry belongs to; empty for local files.
    static QString controlSource(const HookSet& hooks, const CurrentPlaylistItem& item);
    static QString stableKey(const HookSet& hooks, const CurrentPlaylistItem& item);
    static QString dedupPath(const CurrentPlaylistItem& item);
    // The song id of `package` in the entry's path, else in its platform URL.
    static std::optional<QString> songId(const HookSet& hooks, const CurrentPlaylistItem& item, const QString& package);

    // The device app whose own control plays the entry when tapped; empty: the
    // plain play command. Each service says which entries its app plays; an
    // entry that names a service is only ever played by that service.
    static QString entryPlayer(const HookSet& hooks, const CurrentPlaylistItem& item,
                               const std::optional<ThirdPartyMusicInfo>& appTrack);
    // The service an entry belongs to: the one its own values name, else the
    // service of the app track playing when the entry carries one of that
    // service's song ids (the player may name its own local player in the
    // entry); empty for the player's own tracks.
    static QString entryService(const HookSet& hooks, const CurrentPlaylistItem& item,
                                const std::optional<ThirdPartyMusicInfo>& appTrack);
    // What the plain play command sends: the path, else the song id its app
    // knows it by, else its platform URL.
    static QString playbackPath(const HookSet& hooks, const CurrentPlaylistItem& item);

    // The loaded entry that plays now, -1 when none matches.
    int currentIndex(const PlayQueueNowPlaying& now) const;
    bool isCurrent(const CurrentPlaylistItem& item, const PlayQueueNowPlaying& now) const;

private:
    bool shouldAppend(const CurrentPlaylistItem& item);
    void index(const CurrentPlaylistItem& item);
    void rebuildIndex();
    std::optional<bool> durationScopedMatch(const CurrentPlaylistItem& item, qint64 durationMs) const;

    const HookSet* m_hooks = nullptr;
    QList<CurrentPlaylistItem> m_items;
    int m_start = 0;
    QHash<QString, QSet<qint64>> m_cueTracks;  // dedup path → track ids of its CUE entries
    QSet<QString> m_wholeFiles;                // dedup paths of whole-file entries
};
