#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "core/result/outcome.h"
#include "features/qq_music/data/qq_music_api.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/data/qq_music_playback_quality.h"
#include <QCoroTask>

class Clock;

// The app's one client of QQ Music: every operation is one request under
// "/qq/music/" to the player, which holds the login. A reply succeeds only
// with code 200 (number or text); a refusal is a failure whose message is the
// player's own trimmed text, else the operation's fixed text, shown as it stands.
class APP_EXPORT QqMusicClient {
public:
    enum class LoginStatus { unavailable, consentRequired, loggedIn, loggedOut, failed };

    QqMusicClient(QqMusicApi& api, Clock& clock) : m_api(api), m_clock(clock) {}
    QqMusicClient(const QqMusicClient&) = delete;
    QqMusicClient& operator=(const QqMusicClient&) = delete;

    // "qq_quorvex_<kind>_<µs>_<n>"; n counts every id this client made, from 1.
    QString createRequestId(const QString& kind);
    QqMusicApi& api() { return m_api; }

    // Never fails: no reply is `failed`.
    QCoro::Task<LoginStatus> checkLogin(bool forceRefresh = false);
    QCoro::Task<Outcome<QqMusicHomeData>> getHome();
    QCoro::Task<Outcome<QqMusicZoneData>> getZones(QString filterId);
    QCoro::Task<Outcome<QqMusicPlaylistData>> getPlaylists(QString filterId, int page);
    QCoro::Task<Outcome<QqMusicArtistData>> getArtists(QqMusicArtistFilters filters, int offset);
    QCoro::Task<Outcome<QqMusicAudiobookData>> getAudiobooks();
    QCoro::Task<Outcome<QqMusicRankData>> getRanks();
    // The whole rank as one page: size its `limit` (else 50), total its `count`, never more to load.
    QCoro::Task<Outcome<QqMusicSearchPageData>> getAudiobookRank(qint64 rankId);
    // One page of an audiobook category (sub-category 0 when it has none).
    QCoro::Task<Outcome<QqMusicSearchPageData>> getAudiobookCategory(qint64 categoryId, qint64 subCategoryId, int page);
    // `area` is sent when not negative, `tag` when above 0.
    QCoro::Task<Outcome<QqMusicNewContentData>> getNewAlbums(std::optional<int> area = std::nullopt);
    QCoro::Task<Outcome<QqMusicNewContentData>> getNewSongs(std::optional<int> tag = std::nullopt);

    // ---- details (details.cpp)
    // By the album's `albumId` (its `id` when it has no mid either) and `albumMid`.
    QCoro::Task<Outcome<QqMusicContentDetailData>> getAlbumDetail(QqMusicItem album, int page);
    // By the first of `folderId`, `resourceId`, `id`.
    QCoro::Task<Outcome<QqMusicContentDetailData>> getPlaylistDetail(QString cursor, QqMusicItem playlist);
    // The rank item's id must read as an integer above 0, or nothing is sent.
    QCoro::Task<Outcome<QqMusicContentDetailData>> getRankDetail(int page, QqMusicItem rank);
    QCoro::Task<Outcome<QqMusicContentDetailData>> getDailySongs();
    QCoro::Task<Outcome<QqMusicContentDetailData>> getPersonalSongs();
    QCoro::Task<Outcome<QqMusicArtistDetailData>> getArtistDetail(QqMusicArtist artist, int page);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getArtistAlbums(QqMusicArtist artist, int page);

    // ---- search
    // Pages are gathered until `pageSize` distinct songs, at most 10 requests.
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchSongs(QString keyword, int page = 0, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchAlbums(QString keyword, int page = 0, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchArtists(QString keyword, int page = 0, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchPlaylists(QString keyword, int page = 0);
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchAudiobooks(QString keyword, int page = 0);
    // All five kinds; fails only when every kind failed.
    QCoro::Task<Outcome<QqMusicSearchData>> search(QString keyword);
    // At most 12 distinct words; never fails (none on any fault).
    QCoro::Task<QStringList> getHotKeywords();
    // The album or singer page a song's sheet opens; none when no hit carries the
    // song's album or singer name (an unrelated first hit would open a stranger's page).
    QCoro::Task<std::optional<QqMusicItem>> resolveAlbumForSong(QqMusicItem song);
    QCoro::Task<std::optional<QqMusicItem>> resolveArtistForSong(QqMusicItem song);
    // The first hit titled `name` (and by `secondary`, when given, first); none without one.
    static std::optional<QqMusicItem> bestNamedMatch(const QList<QqMusicItem>& hits, const QString& name,
                                                     const QString& secondary);

    // ---- library and favourites
    QCoro::Task<Outcome<QqMusicProfileData>> getProfile();
    QCoro::Task<Outcome<QqMusicSearchPageData>> getLikedSongs(QString cursor, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getMinePlaylists(int page = 0, int pageSize = 50);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getCollectedPlaylists(int page, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getCollectedAlbums(int page, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicFollowedArtistData>> getFollowedArtists(int page, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getRecentSongs();
    QCoro::Task<Outcome<QqMusicSearchPageData>> getPurchasedSongs(int page);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getPurchasedAlbums(int page);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getPurchasedAudiobooks(int page);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getCollectedAudiobooks(int page);
    // The new playlist's folder id.
    QCoro::Task<Outcome<QString>> createMinePlaylist(QString name);
    QCoro::Task<Outcome<>> deleteMinePlaylist(QString folderId);
    // By the song's `songId` and `songMid`; a blank folder or a song with neither sends nothing.
    QCoro::Task<Outcome<>> addSongToMinePlaylist(QString folderId, QqMusicItem song);
    // None when the player does not say, or on any fault; never fails.
    QCoro::Task<std::optional<bool>> getSongFavorite(QqMusicItem song);
    // The liked flag the player confirms.
    QCoro::Task<Outcome<bool>> setSongFavorite(bool targetFavorite, QqMusicItem song);
    QCoro::Task<Outcome<bool>> setArtistFavorite(bool isFavorite, QString singerId);
    // The collected flag the player answers, else the one asked for.
    QCoro::Task<Outcome<bool>> setAlbumFavorite(QString albumId, bool isFavorite);
    // None on no reply or a refusal: the caller keeps what it showed.
    QCoro::Task<std::optional<bool>> setPlaylistFavorite(QString folderId, bool isFavorite);

    // ---- playback quality
    using QualityResult = Expected<QqMusicPlaybackQualityState, QqMusicPlaybackQualityError>;
    QCoro::Task<QualityResult> getPlaybackQuality(bool currentSongOnly = false);
    QCoro::Task<QualityResult> setPlaybackQuality(QString qualityKey, bool currentSongOnly = false);

    // A reply whose "code" is 200, as a number or as text.
    static bool isSuccess(const QqMusicApi::Result& reply);

private:
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchPage(QqMusicApi::Result reply, QString failure);

    QqMusicApi& m_api;
    Clock& m_clock;
    quint64 m_requestCounter = 0;
};
