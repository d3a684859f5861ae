#pragma once
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class FakePlayer;
struct RecordedRequest;

// A player's library made from a seed: titles across A–Z, CJK, digits and
// symbols, albums, artists and formats, some tracks inside CUE sheets. Rows
// are built per request, so a large library costs nothing until asked for.
class FakeMusicLibrary {
public:
    struct Song {
        int id = 0;
        QString title;
        QString artist;
        QString album;
        QString format;
        QString path;
        qint64 durationMs = 0;
        qint64 addedAt = 0;  // larger is newer
        bool inCue = false;
        QString coverArt;  // the album folder's cover on the player
    };

    FakeMusicLibrary(int songCount, quint32 seed = 7);

    int songCount() const { return m_songCount; }
    int albumCount() const;
    int artistCount() const;
    int sourceCount = 2;
    // Put into every cover's file name ("cover<tag>.jpg"): a test that asks the
    // player for covers again in the same run gives each case its own.
    QString coverTag;
    // The song at `index` in the order the device stores them.
    Song song(int index) const;
    // The first song by title, as a name-sorted first page starts.
    Song firstByName() const;
    // The `count` newest songs, newest first.
    QList<Song> recentSongs(int count) const;

    // "/music/library_overview", "/music/formatcategory" and "/music/music_list"
    // (page, pageSize, format, sortType NAME_ASC/NAME_DESC/CREATED_ASC/CREATED_DESC).
    void install(FakePlayer& player) const;
    QByteArray overviewReply(int limit) const;
    QByteArray musicListReply(const RecordedRequest& request) const;
    QByteArray formatCategoryReply() const;
    // "/music/albumsagg" and "/music/artistsagg": page and pageSize (500 when
    // absent); with pagingVersion=1 at most 200 a page, an optional letter, and
    // total/offset/hasMore in the reply.
    QByteArray albumsReply(const RecordedRequest& request) const;
    // "/music/singer/photo": a small PNG as a data URL for every artist the
    // multipart body names ("singerList[i][artistName]"); most artists of the
    // lists carry a "singerPhoto" path, every sixth none.
    static QByteArray singerPhotoReply(const RecordedRequest& request);
    static QStringList singerPhotoNames(const RecordedRequest& request);
    static bool hasPhoto(int artist) { return artist % 6 != 5; }
    QByteArray artistsReply(const RecordedRequest& request) const;
    QString albumName(int album) const;
    // One song as the device's lists send it; `trackIndex` names a CUE track.
    static QJsonObject songJson(const Song& song, int trackIndex);
    QString artistName(int artist) const;

private:
    QJsonObject albumJson(int album) const;
    QJsonObject artistJson(int artist) const;
    int m_songCount;
    quint32 m_seed;
    mutable QHash<QString, QList<int>> m_orders;  // song indexes per sort and format
};
