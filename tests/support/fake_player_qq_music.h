#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class FakePlayer;
struct FakeReply;
struct RecordedRequest;

// The player's QQ Music app as its "/qq/music/" routes answer: a generated
// catalogue (ids, mids, playable and VIP flags, quality tags), searches paged
// by number with `nextPage`, liked songs paged by cursor, own and collected
// playlists, collected albums and followed singers, the login shapes the
// firmware sends, the quality read and switch with their refusals, plays that
// the now playing v2 names once the test lets the app's song start; hot words,
// the browse tabs (zones, playlist categories paged by number, singers by
// offset, audiobooks, the profile) and the detail pages over the catalogue.
class FakePlayerQqMusic {
public:
    enum class Login { signedIn, signedOut, withoutIsLogin, notInstalled, status401, status403, status404, noReply };
    struct Song {
        qint64 id = 0;
        QString mid;
        QString title;
        QString artist;
        bool playable = true;
        bool vip = false;
        QString quality;
        QStringList singers;  // sent as the song's "singers" list when not empty
        QJsonObject toJson() const;
    };

    Login login = Login::signedIn;
    // The login and auth-status answers are late by this much (the page's checking state).
    int loginDelayMs = 0;
    // Songs "QQ Song <n>", id 1000+n, mid "qqmid<n>"; each 7th VIP, qualities in turn.
    QList<Song> songs = catalogue(30);
    // Indexes into `songs` of the liked ones, paged by "c<offset>" cursors.
    QList<int> liked{0, 1, 2, 3, 4, 5};
    int likedPageSize = 20;
    // Song search: the hits for any keyword, `searchPageSize` a page.
    int searchPageSize = 20;
    // Song search pages answered code 500 (a failed next page).
    QList<int> failingSearchPages;
    // Every search of every kind answered code 500 (the whole search fails).
    bool searchDown = false;
    QList<QJsonObject> ownPlaylists = playlists(QStringLiteral("Own"), 2);
    QList<QJsonObject> collectedPlaylists = playlists(QStringLiteral("Saved"), 2);
    QList<QJsonObject> albums = collection(QStringLiteral("album"), 2);
    QList<QJsonObject> singers = collection(QStringLiteral("artist"), 2);
    // Indexes into `songs`: the recent plays (newest first) and the bought songs.
    QList<int> recent{3, 1};
    QList<int> purchased{0, 2, 4};
    QList<QJsonObject> purchasedAlbums = collection(QStringLiteral("album"), 1);
    QList<QJsonObject> purchasedAudiobooks = collection(QStringLiteral("audiobook"), 1);
    QList<QJsonObject> collectedAudiobooks = collection(QStringLiteral("audiobook"), 3);
    // Songs saved into own playlists, by folder id: "id:<n>" or "mid:<m>" as sent.
    QHash<QString, QStringList> ownPlaylistSongs;
    // Quality: the current key and the offered ones; a switch to `refusedKey` is refused with this data.
    QString currentQuality = QStringLiteral("sq");
    QStringList qualityOptions{QStringLiteral("hq"), QStringLiteral("sq"), QStringLiteral("master_tape")};
    QString refusedKey;
    QJsonObject refusal;
    // Hot words as the firmware mixes them: plain texts and maps.
    QJsonArray hotWords{QStringLiteral("rain"), QJsonObject{{"searchWord", "river"}}, QJsonObject{{"title", "rain"}}};
    // Browse: zone and playlist categories ("a", "b", ...); each answers for the asked one, else the first.
    QStringList zoneFilters{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QStringList playlistFilters = letters(10);
    int playlistPages = 3;          // of 5 playlists each
    QList<int> failingPlaylistPages;  // answered code 500
    // A category's answer is late by this much (a slower category overtaken by a newer tap).
    QHash<QString, int> delayMsByFilter;
    int singerCount = 45;          // the singer tab's list, 20 an offset
    // The recommend tab's answer ("/qq/music/home"): a for-you and a daily song,
    // rows of playlists and songs; `homeStatus` other than 200 answers nothing usable.
    QJsonObject home = homeCatalogue();
    int homeStatus = 200;
    // The account the mine tab shows.
    QJsonObject profile{{"name", "QQ Listener"}, {"memberTier", " SVIP "}, {"memberLevel", 0},
                        {"memberEndTime", "2025-03-04 10:00"}};
    // The singer tab's filter options, as "filterOptions" carries them.
    QJsonObject singerFilterOptions = singerOptions();
    // The singer page: this many songs ("Singer Song <n>", id 50000+n), 20 a page, under
    // `artistHeader`; `isCollected` while its singer id is in `followedSingers`.
    int artistSongCount = 5;
    // The singer's songs are those of `songs` instead (a play of one is taken as that song).
    bool artistSongsFromCatalogue = false;
    QJsonObject artistHeader{{"title", "Singer Detail"}, {"singerId", "500"}, {"singerMid", "smid500"},
                             {"description", "A singer of the fake catalogue."}};
    QStringList followedSingers;
    // Non-empty: follows are refused with this message.
    QString followRefusal;
    // Own playlists made ("Own <name>", folder 7500+) and deleted by folder id; refused with these when set.
    QString createRefusal, deleteRefusal;
    // A delete's answer waits until the test releases it (the list has already lost the playlist).
    bool holdDeletes = false;
    // An audiobook category: this many programmes, 20 a page.
    int audiobookCategoryCount = 30;
    // New songs' and albums' answers for these filters wait until the test releases them.
    QStringList heldNewContentFilters;
    // New songs a filter answers: from the filter's own place in `songs` on (filter n: 3n, 3n+1, ...).
    int newSongsPerFilter = 2;
    // Detail lists (album, playlist, rank, daily, personal): `detailPageSongs` songs of `songs`
    // a page, `detailPages` pages; playlists page by cursor ("c<n>", none with `detailEmptyCursor`),
    // the others by number; `detailExtra` is laid over every answer's data.
    int detailPages = 1;
    int detailPageSongs = 5;
    bool detailEmptyCursor = false;
    QJsonObject detailExtra;
    // Pages after the first (the singer's and the liked songs' too) are held until the test releases them.
    bool holdDetailNextPages = false;
    // Or answered 503.
    bool failDetailNextPages = false;
    // Every detail list's page answers this code with no data (a player signed out of QQ Music
    // refuses its recommendations so), when not 200.
    int detailCode = 200;
    // Collecting an album or playlist: refused (code 1), or held until released.
    bool refuseCollect = false;
    bool holdCollect = false;
    // Now playing names the playing song's liked state as the track's "favorite".
    bool reportsFavorite = false;
    // The next now-playing request is held until the test releases it (FakePlayer::releaseHeld).
    bool holdNextNowPlaying = false;
    // A play's answer; an empty one is a 502, which the transport answers as no reply.
    QByteArray playReply = R"({"code":200,"message":"ok"})";
    // Now playing names its song by its identity ("qqmusic:song:mid:<mid>"), or, as some firmware
    // does, by the path "qq://song/<id>" alone.
    bool namesSongByPath = false;

    static QList<Song> catalogue(int count);
    static QList<QJsonObject> playlists(const QString& prefix, int count);
    static QList<QJsonObject> collection(const QString& kind, int count);
    static QStringList letters(int count);
    static QJsonObject homeCatalogue();
    static QJsonObject singerOptions();

    void install(FakePlayer& player);
    // The song the last accepted play chose starts: now playing v2 names it from now on.
    void startTakenSong(bool playing = true);
    std::optional<Song> takenSong() const { return m_taken; }
    QByteArray nowPlaying() const;

private:
    QByteArray loginReply(int* status) const;
    QByteArray searchReply(const RecordedRequest& r, const QString& kind) const;
    QByteArray likedReply(const RecordedRequest& r) const;
    void installLibrary(FakePlayer& player);
    QByteArray favoriteReply(const RecordedRequest& r);
    QByteArray collectReply(const RecordedRequest& r);
    QByteArray addToOwnReply(const RecordedRequest& r);
    QList<QJsonObject> songsAt(const QList<int>& indexes) const;
    QByteArray itemsPage(const QList<QJsonObject>& items, const RecordedRequest& r) const;
    QByteArray qualityReply(const RecordedRequest& r, int* status);
    QByteArray playReplyFor(const RecordedRequest& r);
    void installBrowse(FakePlayer& player);
    FakeReply browseReply(const RecordedRequest& r) const;
    FakeReply detailReply(const RecordedRequest& r) const;
    QJsonObject artistDetail(const RecordedRequest& r) const;
    void installOwnPlaylists(FakePlayer& player);
    std::optional<Song> songByJson(const QJsonObject& track) const;

    std::optional<Song> m_taken;   // accepted, not yet reported
    std::optional<Song> m_playing; // reported by now playing
    bool m_isPlaying = false;
    int m_revision = 1;
};
