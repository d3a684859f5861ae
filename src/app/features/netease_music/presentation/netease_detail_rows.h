#pragma once
#include "app_export.h"
#include "data/services/streaming/recent_song_actions.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QHash>
#include <QSet>
#include <functional>
#include <utility>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

class S;
class NetEaseMusicScreens;
class StreamingListPage;

// A NetEase song as its list row keeps it (a row's `record`): what the row
// draws beside the kit's texts, and what the player's card is made of.
struct NetEaseSongRecord {
    Q_GADGET
    QML_VALUE_TYPE(neteaseSongRecord)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString artist MEMBER artist)
    Q_PROPERTY(QString coverUrl MEMBER coverUrl)
    Q_PROPERTY(bool isLiked MEMBER isLiked)
    Q_PROPERTY(bool isVip MEMBER isVip)
    Q_PROPERTY(bool heart MEMBER heart)
    Q_PROPERTY(QStringList tags MEMBER tags)
    Q_PROPERTY(int position MEMBER position)
    Q_PROPERTY(QString rank MEMBER rank)
    Q_PROPERTY(bool rankHighlighted MEMBER rankHighlighted)

public:
    bool operator==(const NetEaseSongRecord&) const = default;

    QString id;
    QString name;
    QString artist;
    QString coverUrl;
    bool isLiked = false;
    bool isVip = false;
    bool heart = false;  // the liked heart a playlist row shows
    QStringList tags;
    int position = 0;
    QString rank;
    bool rankHighlighted = false;
};

// The play-all row as a detail page draws it: its label (with the loaded
// count where the page counts), and the collect control where it is shown.
struct NetEaseDetailActions {
    Q_GADGET
    QML_VALUE_TYPE(neteaseDetailActions)
    Q_PROPERTY(QString playAllLabel MEMBER playAllLabel)
    Q_PROPERTY(bool showsCollect MEMBER showsCollect)
    Q_PROPERTY(bool collected MEMBER collected)
    Q_PROPERTY(QString collectIcon MEMBER collectIcon)
    Q_PROPERTY(QString collectLabel MEMBER collectLabel)

public:
    bool operator==(const NetEaseDetailActions&) const = default;

    QString playAllLabel;
    bool showsCollect = false;
    bool collected = false;
    QString collectIcon;
    QString collectLabel;
};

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

    // A song as its row draws it: its position (0-based) and rank (its position
    // counted from 1, red for the toplist's first three: `rankHighlighted`).
    static NetEaseSongRecord row(const S& s, const NetEasePlaylistSong& song, Kind kind, int position);

    // The play-all row ("Play all (3)" where the page counts).
    // `loadedCount` is the rows loaded so far; `showsCollect` the page's choice.
    static NetEaseDetailActions actions(const S& s, Kind kind, int loadedCount, bool collected, bool showsCollect);

    // A row back as the player's card: a song with its id as song id.
    static NetEaseQueueCard songCard(const NetEaseSongRecord& row);

    // A page a sheet's entry opens, by route name.
    struct Open {
        QString route;
        QVariantMap properties;
    };
    // The artist entry: an artist card named by the subtitle (its id the
    // subtitle too, or `artistId` where the artist page knows it).
    static Open artistPage(const S& s, const NetEaseSongRecord& row, const QString& subtitle, const QString& artistId = {});
    // The album entry: an album card without id, looked up by its texts; the
    // album page passes its own title and subtitle, other pages the song's.
    static Open albumPage(const NetEaseSongRecord& row, const QString& title, const QString& subtitle);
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
    using Shape = std::function<NetEaseSongRecord(const NetEasePlaylistSong& song, int position)>;
    NetEaseSongSource(int pageSize, Fetch fetch, Shape shape);

    int pageSize() const override { return m_pageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) override;
    static StreamingRow rowOf(const NetEaseSongRecord& record);

private:
    int m_pageSize;
    Fetch m_fetch;
    Shape m_shape;
    QSet<QString> m_known;
    int m_listed = 0;
    quint64 m_list = 0;
};

// A list whose pages come from `fetch` as they are (an artist's albums, the
// listener's lists): the page size its rule reads, no other state.
class APP_EXPORT NetEasePageSource final : public StreamingPageSource {
public:
    using Fetch = std::function<QCoro::Task<Outcome<StreamingPage>>(int index)>;
    NetEasePageSource(int pageSize, Fetch fetch) : m_pageSize(pageSize), m_fetch(std::move(fetch)) {}
    int pageSize() const override { return m_pageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString) override { return m_fetch(index); }

private:
    int m_pageSize;
    Fetch m_fetch;
};

// What the detail pages do alike with their typed rows.
struct APP_EXPORT NetEaseDetailList {
    // A list page's marks from the registry's NetEase hooks, following the page's own pending
    // play on the app's clock (a page given other screens follows their player alone).
    static void followPlayer(StreamingListPage& page, NetEaseMusicScreens* screens);
    // `failed` once each time a next page fails (the footer keeps saying so until it loads).
    static void onMoreFailure(StreamingRowModel& model, QObject* page, std::function<void()> failed);
    // What a list page says goes out as `toast`; a play that found the player signed out of
    // NetEase says to authorise on the player, and nothing else.
    static void speak(StreamingListPage& page, QObject* context, std::function<QString()> authorise,
                      std::function<void(const QString&)> toast);
    // Every row's record, in order.
    static QList<NetEaseSongRecord> records(const StreamingRowModel& model);
    static NetEaseSongRecord record(const StreamingRowModel& model, int row);
    static NetEaseSongRecord recordOf(const StreamingRow& row) { return row.record.value<NetEaseSongRecord>(); }
    // The list a tapped row plays in and the tapped song's place there. The list may have changed
    // since the tap: the song is found where it stands now (at `index`, else by its id); one no
    // longer listed leads the list.
    static std::pair<QList<NetEaseSongRecord>, int> tappedIn(QList<NetEaseSongRecord> rows, const StreamingRow& tapped,
                                                             int index);
};

// A hub tab's sections as typed rows: one row per section (its id and title;
// the rest of its map, its lane of cards and the lane's revision in `record`)
// and one lane of card rows per section id, kept for the tab's life. A model
// is handed new rows only when they differ, so a view keeps its place.
class APP_EXPORT NetEaseHubLanes {
public:
    explicit NetEaseHubLanes(QObject* owner);
    StreamingRowModel* sections() const { return m_sections; }
    StreamingRowModel* lane(const QString& id);
    // Section maps with `id`, `title` and `cards` (card maps with id, title, subtitle, coverUrl).
    void publish(const QVariantList& sections);
    // A card as a row: its texts and cover typed, the whole card as the record.
    static StreamingRow cardRow(const QVariantMap& card);
    static QList<StreamingRow> cardRows(const QVariantList& cards);

private:
    QObject* m_owner;
    StreamingRowModel* m_sections;
    QHash<QString, StreamingRowModel*> m_lanes;
    QHash<QString, int> m_revisions;
};
