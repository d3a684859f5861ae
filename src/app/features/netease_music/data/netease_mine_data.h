#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "core/result/outcome.h"
#include "features/netease_music/data/netease_favorite_library.h"
#include "generated/l10n/message_catalogue.h"
#include <QCoroTask>
#include <QJsonObject>
#include <functional>
#include <optional>

class Clock;
class NetEaseOpenApiClient;
class NetEaseOpenApiLibrary;

// Who is signed in on the player, as the mine tab shows it.
struct APP_EXPORT NetEaseMineProfile {
    QString nickname;
    QString avatarUrl;
    QString vipExpireText;
    QString vipBadgeText;  // "SVIP 7", "VIP 3" or empty
    int vipLevel = 0;
    bool showVipBadge = false;
    bool operator==(const NetEaseMineProfile&) const = default;
};

struct APP_EXPORT NetEaseMineSummary {
    int likedSongCount = 0;
    int recentPlayCount = 0;
    int createdPlaylistCount = 0;
    int collectedPlaylistCount = 0;
    int followedArtistCount = 0;
    int collectedAlbumCount = 0;
    bool operator==(const NetEaseMineSummary&) const = default;
};

// The signed-in user's own NetEase data: profile, counts, recent plays, and
// whether an album or playlist is collected (with collect and like actions).
// Everything needs the player's login token; without it nothing is sent.
// The OpenAPI cannot ask about one item, so the collected state scans the
// user's collected lists, 100 a page, at most 20 pages within 15 s, and
// matches by id when one is given (a namesake is not the item).
class APP_EXPORT NetEaseMineData {
public:
    using Text = Outcome<QString>;
    static constexpr int kScanPage = 100;
    static constexpr int kScanMostPages = 20;
    static constexpr qint64 kScanBudgetMs = 15'000;
    static constexpr int kRecentMost = 300;

    NetEaseMineData(NetEaseOpenApiClient& client, NetEaseOpenApiLibrary& library, Clock& clock)
        : m_client(client), m_library(library), m_clock(clock) {}
    // The catalogue of the app's language (English until told).
    void setCatalogue(const MessageCatalogue& catalogue) { m_catalogue = catalogue; }

    QCoro::Task<Outcome<NetEaseMineProfile>> getMineProfile();
    QCoro::Task<Outcome<NetEaseMineSummary>> getMineSummary();
    QCoro::Task<Outcome<QList<QJsonObject>>> getMineRecentPlaySongs();

    // The user's playlists as the mine tab shows them: the play count in
    // "category", the song count's text in "artist". The liked-music list is
    // told apart by the player's star id first, then by its English title.
    using Cards = Outcome<QList<QJsonObject>>;
    QCoro::Task<Cards> getMineCreatedPlaylists(int limit, int offset, bool excludeHeartPlaylist = false);
    QCoro::Task<Cards> getMineCollectedPlaylists(int limit, int offset);

    QCoro::Task<Outcome<bool>> getDetailCollectedState(QString id, QString type, QString title);
    // The state read back after the change.
    QCoro::Task<Outcome<bool>> toggleDetailCollectedState(QString id, QString type, QString title);
    QCoro::Task<Outcome<>> collectSongToPlaylist(QString playlistId, QString songId);
    QCoro::Task<Outcome<>> addSongToLikedMusic(QString songId) { return setSongLiked(std::move(songId), true); }
    // The same route asks for a like back with "isLike" false; it counts as
    // done only once the liked songs no longer hold the song.
    QCoro::Task<Outcome<>> setSongLiked(QString songId, bool liked);

    using PageLoader = std::function<QCoro::Task<NetEaseFavoriteLibrary::Cards>(int limit, int offset)>;
    // Pages through `loader` for the item: true on a match, false at a short page.
    QCoro::Task<Outcome<bool>> scanCollected(PageLoader loader, QString id, QString title, QString label);
    static bool matchesCollected(const NetEaseFavoriteCard& card, const QString& id, const QString& title);

    // Pure readers of the replies.
    static NetEaseMineProfile profileFrom(const QJsonObject& data, const MessageCatalogue& catalogue);
    static int recentPlayCountOf(const QJsonObject& reply);
    static QList<QJsonObject> recentPlayRows(const QJsonObject& reply);
    static std::optional<QJsonObject> minePlaylistCard(const QJsonObject& record, const MessageCatalogue& catalogue);
    // The first value that reads as a whole number of 0 or more; -1 when none does.
    static qint64 firstNonNegativeInt(const QList<QJsonValue>& values);
    static bool looksLikeHeartPlaylistTitle(const QString& title);

private:
    QCoro::Task<Outcome<>> send(QString path, QJsonObject biz, QString what);
    QCoro::Task<Cards> minePlaylists(QString path, int limit, int offset, QString what);
    QCoro::Task<QList<QJsonObject>> withoutHeartPlaylist(QList<QJsonObject> cards);
    QCoro::Task<int> safeCount(QCoro::Task<NetEaseFavoriteLibrary::Cards> cards, QString label);

    NetEaseOpenApiClient& m_client;
    NetEaseOpenApiLibrary& m_library;
    Clock& m_clock;
    MessageCatalogue m_catalogue;
};
