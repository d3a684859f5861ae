#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "core/result/outcome.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "generated/l10n/message_catalogue.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>

class NetEaseOpenApiClient;
class NetEaseSearchService;

struct APP_EXPORT NetEaseArtistDetail {
    QString id;  // the id the requests used; empty when none was found
    QString name;
    QString avatarUrl;
    QString description;  // "Name · 12 songs · Album3"
    QList<NetEasePlaylistSong> songs;  // the first page, at most 30
    // Album cards, at most 30; a failure when no album request got an answer.
    Outcome<QList<QJsonObject>> albums;
};

// An artist's header, songs and albums over the OpenAPI. Cards may carry no
// id or a combined artist text ("A/B"), and the service answers artist
// queries in several shapes, so each lookup walks its request forms (by id,
// then by name variants) and stops at the first that yields anything. Only
// the access token can fail the detail; the albums carry their own failure
// (the songs still show), every other miss is an empty list.
class APP_EXPORT NetEaseArtistDetailData {
public:
    using Songs = Outcome<QList<NetEasePlaylistSong>>;
    using Albums = Outcome<QList<QJsonObject>>;
    static constexpr int kPage = 30;

    NetEaseArtistDetailData(NetEaseOpenApiClient& client, NetEaseSearchService& search)
        : m_client(client), m_search(search) {}
    void setCatalogue(const MessageCatalogue& catalogue) { m_catalogue = catalogue; }

    QCoro::Task<Outcome<NetEaseArtistDetail>> getArtistDetail(QString artistId, QString artistName,
                                                                        QString avatarUrl);
    // One further page of songs; fails only when no token can be had.
    QCoro::Task<Songs> getArtistSongs(QString artistId, QString artistName, int offset);
    // The first albums again (the grid's Retry).
    QCoro::Task<Albums> getArtistAlbums(QString artistId, QString artistName);

    // "A/B、C" gives "A/B、C", "A" and "A/B" (empty and repeated ones dropped).
    static QStringList nameVariants(const QString& name);
    // By id ("artistId", "id"), then per name variant "artistName", "artist", "keyword", "name".
    static QList<OrderedJson> songQueries(const QString& id, const QString& name, int limit, int offset);
    static QList<OrderedJson> albumQueries(const QString& id, const QString& name);
    static QList<NetEasePlaylistSong> songsOf(const QJsonObject& reply, const QString& unknownSinger);
    static QList<QJsonObject> albumCardsOf(const QJsonObject& reply, const QString& artistName);

private:
    QCoro::Task<Songs> fetchSongs(QString id, QString name, int offset);
    QCoro::Task<Albums> fetchAlbums(QString id, QString name);
    QCoro::Task<QString> resolveIdBySearch(QString name);
    // The reply, or none; `failed` (when given) keeps the first failure other than a refusal.
    QCoro::Task<std::optional<QJsonObject>> tryGet(QString path, OrderedJson biz, std::optional<Failure>* failed = nullptr);

    NetEaseOpenApiClient& m_client;
    NetEaseSearchService& m_search;
    MessageCatalogue m_catalogue;
};
