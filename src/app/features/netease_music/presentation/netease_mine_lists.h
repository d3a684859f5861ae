#pragma once
#include "app_export.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QJsonObject>
#include <QVariantMap>

// A card of the listener's grids as its row keeps it: the card its page opens
// with (read in C++ only, so nothing of it is a property).
struct NetEaseMineCardRecord {
    Q_GADGET

public:
    bool operator==(const NetEaseMineCardRecord&) const = default;
    QVariantMap card;
};

// What the opener of one of the listener's lists hands: the list's kind and the count it knows
// (0: none).
struct APP_EXPORT NetEaseMineListGiven {
    Q_GADGET
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(int knownCount MEMBER knownCount)
public:
    QString kind;
    int knownCount = 0;
};

// The listener's NetEase lists in full: which texts a kind shows and the
// queue a tapped song starts.
struct APP_EXPORT NetEaseMineListRules {
    // "created", "collected", "recommend", "albums", "artists", "liked", "recent".
    static bool isSongList(const QString& kind) { return kind == u"liked" || kind == u"recent"; }
    static bool isPlaylistGrid(const QString& kind) { return kind == u"created" || kind == u"collected" || kind == u"recommend"; }
    // The label with the opener's count when it knows one (1 or more), else the
    // loaded count; a grid with nothing loaded shows the bare label, a song list "(0)".
    static QString title(const QString& kind, const QString& label, int knownCount, int loaded);
    // Rows from `start` to the end, then the rest, those without a song id left out.
    static QList<NetEaseSongRecord> queueFrom(const QList<NetEaseSongRecord>& rows, int start);
    // A song card of the lists as a row's song: its song id (else its id), title, artist (else subtitle), cover.
    static NetEaseSongRecord songRow(const QJsonObject& card, bool liked);
};

// One of the listener's lists as the kit's list page shows it, its kind and
// the opener's count handed as `NetEaseMineListGiven`: created,
// collected or recommended playlists, collected albums and followed artists as
// grids whose cards open their pages; liked or recent songs as a list that
// plays from the tapped song once the player holds a NetEase login. One answer
// is the whole list, loaded as the page opens and again on a pull or Retry.
namespace NetEaseMineLists {
// The longest list one answer brings (the liked songs).
inline constexpr int kWholeList = 500;
std::vector<std::unique_ptr<StreamingPageSource>> sources(const StreamingListOpening& opening);
QCoro::Task<Outcome<>> checkSignIn(StreamingListOpening opening);
// The list from the tapped song on, and the whole list from its first.
QCoro::Task<Outcome<>> playRow(StreamingListOpening opening, StreamingRow row, int index);
QCoro::Task<Outcome<>> playList(StreamingListOpening opening);
// The player's marks and the service's one pending play over the list, its words as toasts, the rows' sheet.
StreamingListAside attach(StreamingListPage& list, const StreamingListOpening& opening);
// The counted title, the empty list's words and a failure's, in the page's language.
QString title(const StreamingListController& page);
QString emptyText(const StreamingListController& page);
QString errorText(const StreamingListController& page);
// A row's tap: a grid's card opens its playlist, album or artist page; a song plays.
void openRow(StreamingListController& page, const StreamingRow& row, int index);
// The sheet over a song (its artists under its name), and its artist or album entry's page.
StreamingRow sheetRow(const StreamingListOpening& opening, StreamingRow row);
QCoro::Task<> sheetAnswered(StreamingListOpening opening, StreamingRow row, StreamingSongSheetAnswer answer);
}  // namespace NetEaseMineLists
