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
    // The rank item's id must read as an integer above 0, or nothing is sent.
    QCoro::Task<Outcome<QqMusicSearchPageData>> getRankDetail(int page, QqMusicItem rank);

    // ---- search
    // Pages are gathered until `pageSize` distinct songs, at most 10 requests.
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchSongs(QString keyword, int page = 0, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchAlbums(QString keyword, int page = 0, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchArtists(QString keyword, int page = 0, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchPlaylists(QString keyword, int page = 0);
    QCoro::Task<Outcome<QqMusicSearchPageData>> searchAudiobooks(QString keyword, int page = 0);
    // All five kinds; fails only when every kind failed.
    QCoro::Task<Outcome<QqMusicSearchData>> search(QString keyword);

    // ---- library and favourites
    QCoro::Task<Outcome<QqMusicSearchPageData>> getLikedSongs(QString cursor, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getMinePlaylists(int page = 0, int pageSize = 50);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getCollectedPlaylists(int page, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicSearchPageData>> getCollectedAlbums(int page, int pageSize = 20);
    QCoro::Task<Outcome<QqMusicFollowedArtistData>> getFollowedArtists(int page, int pageSize = 20);
    // The new playlist's folder id.
    QCoro::Task<Outcome<QString>> createMinePlaylist(QString name);
    QCoro::Task<Outcome<>> deleteMinePlaylist(QString folderId);
    // The liked flag the player confirms.
    QCoro::Task<Outcome<bool>> setSongFavorite(bool targetFavorite, QqMusicItem song);
    QCoro::Task<Outcome<bool>> setArtistFavorite(bool isFavorite, QString singerId);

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
