#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/capabilities/streaming_queue_player.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include <QPointer>
#include <functional>

class StreamingPageRoad;
class StreamingSongActions;


// The favourites hub's QQ Music songs and the play queue's QQ Music entries,
// played on the player through the device control: a song within its section
// (or the queue's loaded stretch), with its preparing mark.
class APP_EXPORT QqMusicHub final : public StreamingHub, public StreamingQueuePlayer {
public:
    static inline const QString kNotPlayable = QStringLiteral("当前 QQ 音乐歌曲暂不可播放");
    static inline const QString kPlayFailed = QStringLiteral("QQ 音乐播放失败，请检查设备状态");

    explicit QqMusicHub(QqMusicDeviceControl& control) : m_control(control) {}
    // The service's song actions open a song's sheet (and the page it chose) for `owner`, which outlives it.
    void useSongActions(StreamingSongActions* actions, QObject* owner) {
        m_actions = actions;
        m_owner = owner;
    }
    void usePages(std::function<StreamingPageRoad*()> pages) { m_pages = std::move(pages); }

    QCoro::Task<Outcome<>> play(FavoriteItem item, QList<FavoriteItem> queue) override;
    QCoro::Task<Outcome<>> play(CurrentPlaylistItem entry, QString songId, QList<CurrentPlaylistItem> window,
                                int position) override;
    // The player's QQ track is the entry's song by identity; when either side has none, the title decides.
    std::optional<bool> isPlaybackSelection(const FavoriteItem& item, const ThirdPartyMusicInfo& current) const override;
    // The song's sheet; a liked song is known to be liked. Its album and singer entries open their pages.
    QCoro::Task<Outcome<StreamingHubSongActionsEnd>> openSongActions(FavoriteItem item) override;
    // A saved or own playlist and a saved album open their list (collected when saved), a followed singer its page.
    std::optional<StreamingPageRequest> collectionPage(const FavoriteItem& item) const override;
    bool waitsForPlaybackConfirmation() const override { return true; }
    // The login lives on the player; the section page shows how to sign in there.
    QString signInPage() const override { return QStringLiteral("QqMusicPage"); }

    // A queue entry as the song it names ("qqmusic:song:mid:…" or "…:id:…" in its path); none for another's entry.
    static std::optional<QqMusicItem> songOf(const CurrentPlaylistItem& entry);
    // The reply as the hub shows it: accepted, nothing sent, no answer, or the player's refusal.
    static Outcome<> outcomeOf(const QqMusicDeviceControl::Reply& reply);

private:
    static constexpr int kScanOnGuiThread = 2'000;  // entries; a longer section is cut on a worker
    struct Window {
        QList<QqMusicItem> songs;  // at most 500 sendable songs around the tapped one
        int chosen = -1;           // none: the tapped song cannot be sent
    };
    static Window windowOf(const FavoriteItem& item, QList<FavoriteItem> queue);

    QqMusicDeviceControl& m_control;
    StreamingSongActions* m_actions = nullptr;
    QPointer<QObject> m_owner;
    std::function<StreamingPageRoad*()> m_pages;
};
