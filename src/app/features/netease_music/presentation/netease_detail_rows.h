#pragma once
#include "app_export.h"
#include "data/services/streaming/recent_song_actions.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QSet>
#include <functional>
#include <QVariantMap>
#include <optional>

class S;
class NetEaseMusicScreens;

// The pieces the four NetEase detail pages (album, artist, playlist, toplist)
// share: what a song row, the play-all row and a row's song sheet show. The
// QML rows (NetEaseDetailSongRow, NetEaseDetailActionsRow, NetEaseDetailTopBar,
// NetEaseSongTag, NetEaseNoSpinnerLoading) only draw these maps.
struct APP_EXPORT NetEaseDetailRows {
    enum class Kind { album, artist, playlist, toplist };
    // "album", "artist", "playlist" or "toplist", as the QML rows name the kind.
    static QString kindName(Kind kind);

    // The quality tag's text of a level; none without a level.
    static std::optional<QString> qualityLabel(const S& s, std::optional<NetEaseTrackQualityLevel> level);
    // The second line's tags in order: "VIP", the quality, Dolby (never twice).
    // The liked heart of playlist rows is the row's `heart`, not a tag.
    static QStringList tags(const S& s, const NetEasePlaylistSong& song, Kind kind);

    // A song as its row draws it: id, name, artist, coverUrl, isLiked, isVip,
    // heart, tags, position (0-based) and rank (its position counted from 1,
    // red for the toplist's first three: `rankHighlighted`).
    static QVariantMap row(const S& s, const NetEasePlaylistSong& song, Kind kind, int position);

    // The play-all row: playAllLabel ("Play all (3)" where the page counts),
    // showsCollect, collected, collectIcon and collectLabel.
    // `loadedCount` is the rows loaded so far; `showsCollect` the page's choice.
    static QVariantMap actions(const S& s, Kind kind, int loadedCount, bool collected, bool showsCollect);

    // A row back as the player's card: a song with its id as song id.
    static NetEaseQueueCard songCard(const QVariantMap& row);

    // A page a sheet's entry opens, by route name.
    struct Open {
        QString route;
        QVariantMap properties;
    };
    // The artist entry: an artist card named by the subtitle (its id the
    // subtitle too, or `artistId` where the artist page knows it).
    static Open artistPage(const S& s, const QVariantMap& row, const QString& subtitle, const QString& artistId = {});
    // The album entry: an album card without id, looked up by its texts; the
    // album page passes its own title and subtitle, other pages the song's.
    static Open albumPage(const QVariantMap& row, const QString& title, const QString& subtitle);
};

// One page of songs as a detail page's platform gives it: the songs to list
// (the page's rule already dropped repeats of `known`), whether more follow
// and the offset the next page starts at.
struct NetEaseSongPage {
    QList<NetEasePlaylistSong> songs;
    bool hasMore = false;
    int nextOffset = 0;
};

// A detail page's songs as typed rows: each page asked at its offset with the
// ids listed so far, shaped into the row the page draws (its `record`) at its
// position. A first page starts the list afresh; an answer to an older list
// is dropped.
class APP_EXPORT NetEaseSongSource final : public StreamingPageSource {
public:
    using Fetch = std::function<QCoro::Task<Outcome<NetEaseSongPage>>(int offset, QSet<QString> known)>;
    using Shape = std::function<QVariantMap(const NetEasePlaylistSong& song, int position)>;
    NetEaseSongSource(int pageSize, Fetch fetch, Shape shape);

    int pageSize() const override { return m_pageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) override;
    static StreamingRow rowOf(const QVariantMap& record);

private:
    int m_pageSize;
    Fetch m_fetch;
    Shape m_shape;
    QSet<QString> m_known;
    int m_listed = 0;
    quint64 m_list = 0;
};

// What the detail pages do alike with their typed rows.
struct APP_EXPORT NetEaseDetailList {
    // The rows' playing marks from the registry's NetEase hooks and the service's pending play.
    static void followPlayer(StreamingRowModel& model, NetEaseMusicScreens* screens);
    // `failed` once each time a next page fails (the footer keeps saying so until it loads).
    static void onMoreFailure(StreamingRowModel& model, QObject* page, std::function<void()> failed);
    // Every row's record (the map its delegate draws), in order.
    static QList<QVariantMap> records(const StreamingRowModel& model);
    static QVariantMap record(const StreamingRowModel& model, int row);
};
