#pragma once
#include "app_export.h"
#include "app_localizations.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>

class NetEaseMusicScreens;

// A card of the listener's grids as its row keeps it: the card its page opens
// with (read in C++ only, so nothing of it is a property).
struct NetEaseMineCardRecord {
    Q_GADGET

public:
    bool operator==(const NetEaseMineCardRecord&) const = default;
    QVariantMap card;
};

// What the opener of one of the listener's lists hands: the count it knows (0: none).
struct APP_EXPORT NetEaseMineListGiven {
    Q_GADGET
    Q_PROPERTY(int knownCount MEMBER knownCount)
public:
    int knownCount = 0;
};

// The listener's NetEase lists in full: the title's count and the queue a tapped song starts.
struct APP_EXPORT NetEaseMineListRules {
    // The label with the opener's count when it knows one (1 or more), else the
    // loaded count; a grid with nothing loaded shows the bare label, a song list "(0)".
    static QString title(StreamingRowStyle::Value style, const QString& label, int knownCount, int loaded);
    // Rows from `start` to the end, then the rest, those without a song id left out.
    static QList<NetEaseSongRecord> queueFrom(const QList<NetEaseSongRecord>& rows, int start);
    // A song card of the lists as a row's song: its song id (else its id), title, artist (else subtitle), cover.
    static NetEaseSongRecord songRow(const QJsonObject& card, bool liked);
};

// What sets one of the listener's lists apart; `NetEaseMineLists::over` makes the rest of its route.
struct NetEaseMineList {
    using Cards = Outcome<QList<QJsonObject>>;
    // Its one answer, the whole list.
    QCoro::Task<Cards> (*ask)(QPointer<NetEaseMusicScreens> screens) = nullptr;
    // The title before its count (a song's play names its source by it too) and the empty list's words.
    QString (S::*label)() const = nullptr;
    QString (S::*empty)() const = nullptr;
    // A failure's words around the error's; where null, `failedPrefix`, ": " and the error's.
    QString (S::*failed)(const QString& error) const = nullptr;
    QString (S::*failedPrefix)() const = nullptr;
    // A song list: the category its plays name, and whether its songs are the liked ones.
    QString category;
    bool liked = false;
    // A grid: the page a card opens, handed the card and these.
    QString cardPage;
    QVariantMap cardProperties;
};

// The listener's lists as the kit's list page shows them, the opener's count handed as
// `NetEaseMineListGiven`: created, collected or recommended playlists, collected albums and
// followed artists as grids whose cards open their pages; liked or recent songs as a list that
// plays from the tapped song once the player holds a NetEase login. One answer is the whole
// list, loaded as the page opens and again on a pull or Retry. Each list's route names its
// words and row style; `over` fills in its roads.
namespace NetEaseMineLists {
// The longest list one answer brings (the liked songs).
inline constexpr int kWholeList = 500;
StreamingListRoute over(NetEaseMineList list, StreamingListRoute route);

// Each list's one answer.
QCoro::Task<NetEaseMineList::Cards> createdPlaylists(QPointer<NetEaseMusicScreens> screens);
QCoro::Task<NetEaseMineList::Cards> collectedPlaylists(QPointer<NetEaseMusicScreens> screens);
QCoro::Task<NetEaseMineList::Cards> recommendedPlaylists(QPointer<NetEaseMusicScreens> screens);
QCoro::Task<NetEaseMineList::Cards> collectedAlbums(QPointer<NetEaseMusicScreens> screens);
QCoro::Task<NetEaseMineList::Cards> followedArtists(QPointer<NetEaseMusicScreens> screens);
QCoro::Task<NetEaseMineList::Cards> likedSongs(QPointer<NetEaseMusicScreens> screens);
QCoro::Task<NetEaseMineList::Cards> recentSongs(QPointer<NetEaseMusicScreens> screens);
}  // namespace NetEaseMineLists
