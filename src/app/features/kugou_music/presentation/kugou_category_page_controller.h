#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "core/result/outcome.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

class KugouMineServices;
class KugouPagedRows;
class MusicProvider;
class StreamingLoadState;

// A Kugou category's pages: the detail ("detail": six hot songs in columns of
// three and twelve albums), and its full songs ("songs") and albums
// ("albums") lists, 20 a page. A row of the songs list plays the loaded list
// from that song; an album row opens the album, its more sheet queues or
// favourites it.
class APP_EXPORT KugouCategoryPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_PROPERTY(KugouMineServices* services READ services WRITE setServices NOTIFY changed REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY changed)
    Q_PROPERTY(QString mode MEMBER m_mode NOTIFY changed)
    Q_PROPERTY(QString categoryId MEMBER m_id NOTIFY changed)
    Q_PROPERTY(QString categoryName MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString categoryImagePath MEMBER m_image NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY changed)
    Q_PROPERTY(bool heroImage READ heroImage NOTIFY changed)
    Q_PROPERTY(bool missingId READ missingId NOTIFY changed)
    Q_PROPERTY(QVariantList songs READ songs NOTIFY detailChanged)
    Q_PROPERTY(QVariantList songGroups READ songGroups NOTIFY detailChanged)
    Q_PROPERTY(QVariantList albums READ albums NOTIFY detailChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY detailChanged)
    // The detail's first load: its spinner, its failure with Retry, or its lists.
    Q_PROPERTY(StreamingLoadState* detailState READ detailState CONSTANT)
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(int loadMoreDistance READ loadMoreDistance CONSTANT)

public:
    static constexpr int kHotSongs = 6;
    static constexpr int kDetailAlbums = 12;
    static constexpr int kPageSize = 20;

    explicit KugouCategoryPageController(QObject* parent = nullptr);
    ~KugouCategoryPageController() override;

    KugouMineServices* services() const { return m_services; }
    void setServices(KugouMineServices* services);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    QString displayName() const;
    QString listTitle() const;
    bool heroImage() const;
    bool missingId() const { return m_id.trimmed().isEmpty(); }
    QVariantList songs() const { return m_songs; }
    QVariantList songGroups() const { return groupsOf(int(m_songs.size())); }
    QVariantList albums() const { return m_albums; }
    bool loading() const { return m_loading; }
    StreamingLoadState* detailState() const { return m_detailState; }
    PagedListModel* model() const;
    QVariantList sortOptions() const { return {}; }
    int loadMoreDistance() const { return 220; }

    // The hot songs' columns: row numbers in groups of three, in order.
    static QVariantList groupsOf(int songs);
    // What a row's play hands the player: the loaded songs with an id and where the tapped one stands among them.
    struct PlayList {
        QList<QVariantMap> rows;
        int start = 0;
    };
    static PlayList playListFrom(const QList<QVariantMap>& loaded, int tapped);
    // The album line: singer and year, the non-blank ones joined, else "专辑".
    static QString albumLine(const QString& singer, const QString& year, const QString& separator);

    // The pinned bar shows once the hero's title top reaches the top inset plus 8 points.
    Q_INVOKABLE bool pinnedBarShown(double titleTop, double topInset) const { return titleTop <= topInset + 8; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void loadMore();
    // A hot song (detail) or a row of the songs list.
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE void openActions(int row);
    // An album card (detail) or a row of the albums list.
    Q_INVOKABLE void openAlbum(int row);
    Q_INVOKABLE void openAlbumMore(int row);
    Q_INVOKABLE void openSongsPage();
    Q_INVOKABLE void openAlbumsPage();
    Q_INVOKABLE void chooseSort(int) {}

signals:
    void changed();
    void detailChanged();
    void hint(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    bool isDetail() const { return m_mode == QLatin1String("detail"); }
    bool isAlbums() const { return m_mode == QLatin1String("albums"); }
    QVariantMap rowAt(int row) const;
    void loadPage(int offset, quint64 generation);
    void show(const KugouPageActions::Opening& opening);
    QCoro::Task<> runDetail();
    void failDetail(const Failure& failure);
    QCoro::Task<> runPage(int offset, quint64 generation);
    QCoro::Task<> runPlay(QVariantMap row, int position);
    QCoro::Task<> runActions(QVariantMap row);
    QCoro::Task<> runAlbumMore(QVariantMap album);
    void markPlaying();

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    QString m_mode = QStringLiteral("detail");
    QString m_id, m_name, m_image;
    QVariantList m_songs, m_albums;
    bool m_loading = false;
    bool m_collectBusy = false;
    bool m_loginRestored = false;
    quint64 m_detailSerial = 0;
    KugouPagedRows* m_model = nullptr;
    StreamingLoadState* m_detailState = nullptr;
    int m_nextPage = 1;
    QMetaObject::Connection m_musicConnection;
};
