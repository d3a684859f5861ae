#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qqmlregistration.h>

class KugouAccountCheck;
class KugouAlbumMore;
class StreamingListController;
class StreamingListPage;
struct KugouDeviceCard;
struct KugouDeviceSource;
struct KugouDeviceTrack;

// A category's and a singer's full songs and albums lists, 20 a page, as the
// kit's list routes (`categoryList`, `singerList`). The opener hands a
// `KugouCategoryListGiven` or a `KugouSingerListGiven`. A song row plays once the account is checked; an album row
// opens the album, its more sheet queues or favourites it.
// What a category's or a singer's list opener hands: whose list it is.
struct APP_EXPORT KugouCategoryListGiven {
    Q_GADGET
    Q_PROPERTY(QString categoryId MEMBER categoryId)
    Q_PROPERTY(QString categoryName MEMBER categoryName)
public:
    QString categoryId;
    QString categoryName;
};
struct APP_EXPORT KugouSingerListGiven {
    Q_GADGET
    Q_PROPERTY(QString singerId MEMBER singerId)
    Q_PROPERTY(QString singerName MEMBER singerName)
public:
    QString singerId;
    QString singerName;
};

namespace KugouCatalogueLists {
constexpr int kPageSize = 20;

// The route of a category's songs or albums, and of a singer's.
APP_EXPORT StreamingListRoute categoryList(const QString& name, bool albums);
APP_EXPORT StreamingListRoute singerList(const QString& name, bool albums);

// What a category song's play hands the player: the loaded songs with an id and where the tapped one stands among them.
struct PlayList {
    QList<StreamingRow> rows;
    int start = 0;
};
APP_EXPORT PlayList playListFrom(const QList<StreamingRow>& loaded, int tapped);
// The full list's title before it is put in the reader's language: a category's "<name>热门歌曲" or
// "<name>专辑精选" (a blank name reads "分类"), a singer's "<name>的歌曲" or "<name>的专辑".
APP_EXPORT QString categoryListTitle(const QString& name, bool albums);
APP_EXPORT QString singerListTitle(const QString& name, bool albums);
// The orders a singer's songs or albums are offered in, the first the one shown at first.
APP_EXPORT QStringList sortLabels(bool albums);
// Has-more of a singer's songs: by the total when the service gives one, else a full page.
APP_EXPORT bool songsHaveMore(int page, qint64 total, int loaded);

// The rows and plays the category's and singer's pages share with their detail.
APP_EXPORT StreamingRow categorySongRow(const KugouCategorySongDto& song);
APP_EXPORT StreamingRow singerSongRow(const KugouSingerSongDto& song);
// A category's or a singer's album; its line under the title is joined by `separator`.
APP_EXPORT StreamingRow albumRow(const KugouCatalogueAlbumDto& album, const QString& separator);
APP_EXPORT KugouDeviceTrack categoryTrack(const StreamingRow& row);
APP_EXPORT KugouDeviceTrack singerTrack(const StreamingRow& row);
// The category as the container of a play: the tapped song rides along.
APP_EXPORT KugouDeviceCard categoryCard(const QString& id, const QString& songId, const QString& title, const QString& image);
// Where a category song's sheet answer leads: the song's album, or the singer picked in the sheet,
// else the song's own; nothing for another choice (or without the sheet).
// The singer page a singer song's sheet is answered on: the name it shows, the one it was handed,
// and what is said when the sheet's singer is that one.
struct SingerPage {
    QString shown, name, here;
};
// Where a singer song's sheet answer leads: another singer's page (looked up by name), or the song's
// album; words instead for this singer or an album without an id; nothing for another choice.
APP_EXPORT QCoro::Task<KugouPageActions::Opening> singerSheetOpening(KugouMineServices::Links links, StreamingRow song,
                                                                    StreamingSongSheetAnswer answered, SingerPage page);
APP_EXPORT QCoro::Task<KugouPageActions::Opening> categorySheetOpening(KugouMineServices::Links links, StreamingRow song,
                                                                      StreamingSongSheetAnswer answered);
}  // namespace KugouCatalogueLists

// What a catalogue list's page holds besides its rows: the account its plays
// go out under (read once for the page), an album row's more sheet, and the
// order a singer's list is read in; a new order reads the list from page one.
class APP_EXPORT KugouCatalogueListAside final : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QStringList sortLabels READ sortLabels CONSTANT)
    Q_PROPERTY(int sortIndex READ sortIndex NOTIFY sortChanged)

public:
    struct AlbumSheet {
        QString singer;  // who an album without its own singer is by
        QString sourceType, sourceId, sourceName;
    };
    KugouCatalogueListAside(StreamingListController& owner, StreamingListPage& list, KugouMineServices* services,
                            QStringList sortLabels, AlbumSheet albums);
    ~KugouCatalogueListAside() override;

    QStringList sortLabels() const { return m_sortLabels; }
    int sortIndex() const { return m_sort; }
    KugouAccountCheck& account() const { return *m_account; }

    Q_INVOKABLE void chooseSort(int index);
    Q_INVOKABLE void openAlbumMore(int row);

signals:
    void sortChanged();

private:
    QCoro::Task<> runAlbumSheet(StreamingRow album);

    QPointer<StreamingListController> m_owner;
    QPointer<StreamingListPage> m_list;
    QPointer<KugouMineServices> m_services;
    KugouAccountCheck* m_account;
    KugouAlbumMore* m_albumMore;
    QStringList m_sortLabels;
    AlbumSheet m_albums;
    int m_sort = 0;
};
