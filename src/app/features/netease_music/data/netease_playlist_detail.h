#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/netease_music/domain/netease_track_quality_policy.h"
#include "generated/l10n/message_catalogue.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <optional>

class NetEaseOpenApiClient;

// One song row of a playlist (or album) page.
struct APP_EXPORT NetEasePlaylistSong {
    QString id;  // the record's id, else "song_" and a number of the name
    QString name;
    QString artist;
    QString coverUrl;
    bool isLiked = false;
    bool isVip = false;
    bool hasHighQuality = false;
    std::optional<NetEaseTrackQualityLevel> qualityLevel;
    bool hasDolby = false;
    bool isPlaceholder = false;  // a built-in row standing in for songs that did not load: nothing to play
};

// A playlist's header with one page of its songs.
struct APP_EXPORT NetEasePlaylistDetail {
    QString id;
    QString name;
    QString creator;
    QString coverUrl;
    std::optional<QString> dateText;  // "2024.03.09"
    QList<NetEasePlaylistSong> songs;
    int pageRecordCount = 0;  // records of the song page before rows were dropped or merged
    std::optional<bool> hasMore;
    std::optional<int> total;
};

// Playlist pages over the OpenAPI (catalogue token): the whole detail with
// its first 500 songs, one page of 100 from an offset, or the header alone.
// What the caller already knows from the card it opened fills the gaps.
class APP_EXPORT NetEasePlaylistDetailData {
public:
    using Detail = Outcome<NetEasePlaylistDetail>;
    struct Known {
        QString coverUrl;
        QString creator;
        QString title;
    };
    static constexpr int kDetailSongs = 500;
    static constexpr int kPageSongs = 100;

    explicit NetEasePlaylistDetailData(NetEaseOpenApiClient& client) : m_client(client) {}
    void setCatalogue(const MessageCatalogue& catalogue) { m_catalogue = catalogue; }

    QCoro::Task<Detail> getPlaylistDetail(QString playlistId, Known known);
    QCoro::Task<Detail> getPlaylistSongsPage(QString playlistId, int offset, Known known);
    QCoro::Task<Detail> getPlaylistMetadata(QString playlistId, Known known);

    static std::optional<NetEasePlaylistSong> songRow(const QJsonObject& record, const QString& fallbackCover,
                                                      const QString& unknownSinger);
    // The first row of each id and name, in order.
    static QList<NetEasePlaylistSong> deduplicate(const QList<NetEasePlaylistSong>& songs);
    // The detail map of a reply; empty when it holds none.
    static QJsonObject detailOf(const QJsonObject& reply);

private:
    QCoro::Task<Outcome<QJsonObject>> songsReply(QString id, int limit, int offset);
    NetEasePlaylistDetail header(const QJsonObject& detail, const QString& id, const Known& known) const;
    void fillSongs(NetEasePlaylistDetail& detail, const QJsonObject& reply, const QList<QJsonObject>& records,
                   const QString& fallbackCover) const;

    NetEaseOpenApiClient& m_client;
    MessageCatalogue m_catalogue;
};
