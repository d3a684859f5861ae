#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "core/result/outcome.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "generated/l10n/message_catalogue.h"
#include <QCoroTask>
#include <QJsonObject>

class NetEaseOpenApiClient;
class NetEaseSearchService;
class NetEaseQueueHandOver;

// An album's header and one page of 80 songs over the OpenAPI. Cards of many
// origins open albums by name alone, so a missing id is searched for, the
// style song list may stand in for the album, and a built-in detail ends the
// chain: only a failing album request (once an id is known) is an error.
// Stand-in songs (style or built-in) fill the first page only; the built-in
// rows are marked placeholders and a tap on one sends nothing.
class APP_EXPORT NetEaseAlbumDetailData {
public:
    using Detail = Outcome<NetEasePlaylistDetail>;
    static constexpr int kPageSongs = 80;
    static constexpr int kStyleSongs = 60;
    static constexpr int kSearchCards = 20;
    static inline const QString kFallbackId = QStringLiteral("album_fallback");

    NetEaseAlbumDetailData(NetEaseOpenApiClient& client, NetEaseSearchService& search)
        : m_client(client), m_search(search) {}
    void setCatalogue(const MessageCatalogue& catalogue) { m_catalogue = catalogue; }

    QCoro::Task<Detail> getAlbumDetail(QString albumId, QString albumName, QString artistName, QString coverUrl,
                                       int offset);
    // Hands the tapped row of a detail to the player as one song; a placeholder sends nothing.
    static QCoro::Task<Outcome<>> playSong(NetEaseQueueHandOver& handOver, NetEasePlaylistDetail detail, int index);

    // The comparison form of a title: lower case, without spaces and punctuation.
    static QString normalizeForMatch(const QString& text);
    // "A/B" from "artistName" A, "artist" and "artists" named B (repeats dropped).
    static QString albumArtistName(const QJsonObject& album);
    static std::optional<QString> dateFromMillis(qint64 ms);
    // The best card for a name: 8 for an equal title, 4 for a title part, 3 for the artist; the first on ties.
    static QString bestAlbumId(const QList<QJsonObject>& cards, const QString& albumName, const QString& artistName);

private:
    NetEasePlaylistDetail fallbackDetail(const QString& id, const QString& name, const QString& artist,
                                         const QString& cover) const;
    QCoro::Task<std::optional<NetEasePlaylistDetail>> styleDetail(QString name, QString artist, QString cover);
    QCoro::Task<QString> resolveIdBySearch(QString name, QString artist);

    NetEaseOpenApiClient& m_client;
    NetEaseSearchService& m_search;
    MessageCatalogue m_catalogue;
};
