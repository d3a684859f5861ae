#pragma once
#include "app_export.h"
#include "data/services/streaming/recent_song_actions.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QVariantMap>
#include <optional>

class S;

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

    // The song sheet of a row: its cover, title, the trimmed `subtitle` (its
    // artist text; an artist row passes its second line), the liked flag; the
    // artist entry only with a subtitle, the album entry always.
    static StreamingSongSheetRequest sheetRequest(const QVariantMap& row, const QString& subtitle);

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

// The rows of a NetEase page that asks its own pages: the first answer
// replaces the rows (in place, or afresh over a longer list), a next page
// follows the rows. Views never ask it for more.
class APP_EXPORT NetEaseRowStore final : public PagedListModel {
public:
    explicit NetEaseRowStore(const QStringList& fields, QObject* parent = nullptr);
    void replaceAll(const QList<QVariantMap>& rows, bool hasMore);
    void append(const QList<QVariantMap>& rows, bool hasMore);
    QList<QVariantMap> all() const;

protected:
    void requestPage(int, int, quint64) override {}
};
