#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class FakePlayer;
struct RecordedRequest;

// The favourites side of a fake player: favourite songs ("/music/collect_list"),
// albums and artists ("/music/collect_lbums") in pages of 100, the recent
// plays ("/music/recently_played", token cursors), the app library
// ("/apps/search") and the settings' time zone ("/settings/get_info").
class FakeFavoritesRoutes {
public:
    int songs = 0;
    // Indexes of favourite songs un-liked since (takeCommand): left out of the list.
    QList<int> unliked;
    int albums = 0;
    int artists = 0;
    // Answered with code -1 instead of a list.
    bool refuseAlbums = false;
    struct Recent {
        qint64 recordId = 0;
        QString name;
        QString sourcePlatform;  // "" (the library), or the platform a service's records name
        QString album;           // none when empty
        QString sourceId;        // the service's song id, left out when empty
        QString coverArt;        // the cover's path on the player, left out when empty
        QString musicId;         // the song's id in the player's library ("music_id"), left out when empty
    };
    QList<Recent> recent;
    int recentPageSize = 100;  // the device's own page, whatever the limit asked
    // The "vsn_music_app" group as the player writes it.
    QJsonArray apps;
    // The settings' time zone ("" leaves it out).
    QString timeZone;
    QString timeZoneId;

    void install(FakePlayer& player);
    // The recent plays' command ("/scan/v2/command") as a player that removes
    // records answers it: each body goes to `commands`; a DELETE removes the
    // record its recordId names (at the top or in its payload); any other
    // operation is the capability probe, answered with `removesById` as it
    // stands when asked.
    void installRecentCommand(FakePlayer& player, QList<QJsonObject>& commands, const bool& removesById);
    // A "/music/command" the player took: an un-like ("collectSong", "song_collect" 0) of a
    // favourite song's path takes it out of the list.
    void takeCommand(const RecordedRequest& command);

    static QString songName(int index) { return QStringLiteral("Song %1").arg(index, 3, 10, QLatin1Char('0')); }
    static QString albumName(int index) { return QStringLiteral("Album %1").arg(index, 3, 10, QLatin1Char('0')); }
    static QString artistName(int index) { return QStringLiteral("Artist %1").arg(index, 3, 10, QLatin1Char('0')); }

private:
    QByteArray collectList(int page) const;
    QByteArray collectAlbums(int type, int page) const;
    QByteArray recentPage(const QString& cursor) const;
    QByteArray settingsInfo() const;
};
