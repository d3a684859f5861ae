#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QStringList>

class NetEaseOpenApiClient;

// Two home sections that take more than one request: artists (the service's
// artist zone, else names found in style songs, artist radio blocks and radar
// playlists) and the charts (main charts first, up to eight of them given
// three preview songs each, fetched together).
class APP_EXPORT NetEaseHomeCharts {
public:
    using Cards = Outcome<QList<QJsonObject>>;
    static constexpr int kArtistLimit = 12;
    static constexpr int kPreviewBudget = 8;
    static constexpr int kPreviewSongs = 3;

    // Never fails: every source that fails counts as none.
    static QCoro::Task<QList<QJsonObject>> fetchArtists(NetEaseOpenApiClient& client, QList<QJsonObject> blocks);
    // Fails when the chart list does; a failing preview leaves its chart without.
    static QCoro::Task<Cards> fetchToplists(NetEaseOpenApiClient& client);

    static QString pickTab(const QList<QJsonObject>& tabs);
    static QStringList possibleArtistNames(const QString& text);
    static QList<QJsonObject> dailyMixArtistCards(const QList<QJsonObject>& blocks);
    static QList<QJsonObject> orderCharts(const QList<QJsonObject>& cards);
    static bool wantsPreview(const QJsonObject& chart);
    static QJsonArray parsePreviewSongs(const QJsonObject& entry);

private:
    static QCoro::Task<QList<QJsonObject>> artistFallbackCards(NetEaseOpenApiClient& client,
                                                               QList<QJsonObject> blocks);
    static QCoro::Task<QList<QJsonObject>> styleSongArtistCards(NetEaseOpenApiClient& client);
    static QCoro::Task<QList<QJsonObject>> radarArtistCards(NetEaseOpenApiClient& client);
    static QCoro::Task<QJsonObject> withPreview(NetEaseOpenApiClient& client, QJsonObject chart, bool fetch);
};
