#pragma once
#include "fake_player_netease.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

// A small generated NetEase catalogue on a FakeNetEaseOpenApi: the home
// page's sources (daily mix, daily image, roaming, recommendations, heart
// mode, artist zone, charts with their songs, style songs, radar), the
// playlist square, hot keywords and the hi-fi and Dolby zones. Every member
// is read when a request comes, so a test edits it before or between calls.
class FakeNetEaseCatalogue {
public:
    explicit FakeNetEaseCatalogue(FakeNetEaseOpenApi& api);
    void install();

    QJsonArray dailyBlocks;
    QString dailyImage = QStringLiteral("//p1.music.126.net/daily.jpg");
    QJsonArray roamSongs, recommendSongs, heartSongs;
    QJsonArray recommendPlaylists, radar, styleSongs;
    QJsonObject zoneTabs;
    QJsonArray zoneArtists;
    QJsonArray toplists;
    QHash<QString, QJsonArray> chartSongs;  // by chart id
    QJsonArray tags, tagPlaylists;
    // A tag's own playlists, where a test tells tags apart (else tagPlaylists).
    QHash<QString, QJsonArray> playlistsByTag;
    QJsonValue hotKeywords;
    QJsonArray hifiModules, dolbyModules;
    // Playlists: a header by id (the detail route), songs by id (before the
    // charts and the liked songs), the user's created and collected ones
    // (subscribing and unsubscribing change the collected), albums, artists.
    QHash<QString, QJsonObject> playlistHeaders;
    QHash<QString, QJsonArray> playlistSongs;
    QJsonArray createdPlaylists, collectedPlaylists, collectedAlbums, collectedArtists;
    QJsonArray recentSongs;  // the user's recent plays, song records
    // The next song page of each playlist id here is held (answered by releaseHeld), or fails.
    QSet<QString> holdSongsOf, failSongsOf;
    // Every song page of each playlist id here gets this answer until it is taken out.
    QHash<QString, FakeReply> faultSongsOf;
    // A playlist of 10,000 songs (ids "big1".."big10000"), made once per process.
    static const QJsonArray& tenThousandSongs();
    // A playlist card record of the user's lists.
    static QJsonObject playlistRecord(const QString& id, const QString& name, int trackCount = 0);

    // `count` song records "<prefix>1".."<prefix>N" by "Artist <n % 3>", each with a cover.
    static QJsonArray songs(const QString& prefix, int count);
    // Hi-fi modules of songs "<prefix>1".."<prefix>N", each under a title and position code.
    static QJsonObject hifiSongModule(const QString& title, const QString& positionCode, const QString& prefix, int count);
    // The home page's paths, in the order one bundle pass asks them.
    static QStringList homePaths();

private:
    FakeNetEaseOpenApi& m_api;
};
