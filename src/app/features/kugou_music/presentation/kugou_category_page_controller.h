#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "core/result/outcome.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <qqmlregistration.h>

class KugouAccountCheck;
class KugouAlbumMore;
class KugouMineServices;
class StreamingRowModel;
class MusicProvider;
class StreamingLoadState;

// A Kugou category's pages: the detail ("detail": six hot songs in columns of
// three and twelve albums), and its full songs ("songs") and albums
// ("albums") lists, 20 a page. A row of the songs list plays the loaded list
// from that song; an album row opens the album, its more sheet queues or
// favourites it. The shown songs (the hot six, or the full list), their load,
// marks, pending play and sheet are the kit's list page.
class APP_EXPORT KugouCategoryPageController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_play_feedback.h")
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
    Q_PROPERTY(StreamingRowModel* songs READ songs CONSTANT)
    Q_PROPERTY(StreamingRowModel* albums READ albums CONSTANT)
    // The detail's first load: its spinner, its failure with Retry, or its lists.
    Q_PROPERTY(StreamingLoadState* detailState READ detailState CONSTANT)
    // The songs or albums list (the songs and albums pages).
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    Q_PROPERTY(int loadMoreDistance READ loadMoreDistance CONSTANT)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(StreamingPlayFeedback* feedback READ feedback CONSTANT)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)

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
    // The detail's hot songs: the list page's rows, as the songs page's are.
    StreamingRowModel* songs() const { return model(); }
    StreamingRowModel* albums() const { return m_albums; }
    StreamingLoadState* detailState() const { return m_detailState; }
    StreamingRowModel* model() const;
    StreamingListPage* list() const { return m_page; }
    StreamingPlayFeedback* feedback() const;
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    int loadMoreDistance() const { return 220; }

    // What a row's play hands the player: the loaded songs with an id and where the tapped one stands among them.
    struct PlayList {
        QList<StreamingRow> rows;
        int start = 0;
    };
    static PlayList playListFrom(const QList<StreamingRow>& loaded, int tapped);
    // The album line: singer and year, the non-blank ones joined, else "专辑".
    static QString albumLine(const QString& singer, const QString& year, const QString& separator);

    // The pinned bar shows once the hero's title top reaches the top inset plus 8 points.
    Q_INVOKABLE bool pinnedBarShown(double titleTop, double topInset) const { return titleTop <= topInset + 8; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void loadMore();
    // A hot song (detail) or a row of the songs list.
    Q_INVOKABLE void play(int row);
    // An album card (detail) or a row of the albums list.
    Q_INVOKABLE void openAlbum(int row);
    Q_INVOKABLE void openAlbumMore(int row);
    Q_INVOKABLE void openSongsPage();
    Q_INVOKABLE void openAlbumsPage();

signals:
    void changed();
    void detailChanged();
    void hint(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    bool isDetail() const { return m_mode == QLatin1String("detail"); }
    bool isAlbums() const { return m_mode == QLatin1String("albums"); }
    void show(const KugouPageActions::Opening& opening);
    QCoro::Task<> runDetail();
    void failDetail(const Failure& failure);
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index);
    // The kit's road: the account before a play, a song's play, the song's sheet.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingSongActions* songActions() const override;
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;
    QCoro::Task<> runAlbumMore(StreamingRow album);

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    QString m_mode = QStringLiteral("detail");
    QString m_id, m_name, m_image;
    StreamingListPage* m_page = nullptr;
    StreamingRowModel* m_albums = nullptr;
    KugouAccountCheck* m_account = nullptr;
    KugouAlbumMore* m_albumMore = nullptr;
    QString m_localeName;
    quint64 m_detailSerial = 0;
    StreamingLoadState* m_detailState = nullptr;
};
