#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

class KugouAccountCheck;
class KugouAlbumMore;
class KugouMineServices;
class StreamingRowModel;
class MusicProvider;
class StreamingLoadState;
class StreamingPlayFeedback;

// A Kugou singer's pages: the detail ("detail": the profile, six hot songs,
// twelve albums, the follow and play-all), and the full lists of the
// singer's songs ("songs", 20 a page, hottest or newest first) and albums
// ("albums", 20 a page, by date, quality or popularity). The shown songs (the
// hot six, or the full list), their load, marks, pending play and sheet are
// the kit's list page; this page hands it Kugou's plays.
class APP_EXPORT KugouSingerPageController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_play_feedback.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_PROPERTY(KugouMineServices* services READ services WRITE setServices NOTIFY changed REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY changed)
    Q_PROPERTY(QString mode MEMBER m_mode NOTIFY changed)
    Q_PROPERTY(QString singerId MEMBER m_singerId NOTIFY changed)
    Q_PROPERTY(QString singerName MEMBER m_name NOTIFY detailChanged)
    Q_PROPERTY(QString imageUrl MEMBER m_image NOTIFY detailChanged)
    Q_PROPERTY(QString intro MEMBER m_intro NOTIFY detailChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY detailChanged)
    Q_PROPERTY(QString displayIntro READ displayIntro NOTIFY detailChanged)
    Q_PROPERTY(QString songTotalText READ songTotalText NOTIFY detailChanged)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY detailChanged)
    Q_PROPERTY(StreamingRowModel* hotSongs READ hotSongs CONSTANT)
    Q_PROPERTY(StreamingRowModel* albums READ albums CONSTANT)
    // The detail's load: its spinner, its failure (only when nothing of the singer came), or its parts.
    Q_PROPERTY(StreamingLoadState* detailState READ detailState CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY detailChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY detailChanged)
    Q_PROPERTY(bool followed READ followed NOTIFY followChanged)
    // The songs or albums list (the songs and albums pages).
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    // The orders the sort sheet offers, and the one applied.
    Q_PROPERTY(QStringList sortLabels READ sortLabels NOTIFY sortChanged)
    Q_PROPERTY(int sortIndex READ sortIndex NOTIFY sortChanged)
    Q_PROPERTY(int loadMoreDistance READ loadMoreDistance CONSTANT)
    // A tapped song's play: this page has no mini player to show it.
    Q_PROPERTY(StreamingPlayFeedback* feedback READ feedback CONSTANT)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)

public:
    static constexpr int kHotSongs = 6;
    static constexpr int kDetailAlbums = 12;
    static constexpr int kPageSize = 20;

    explicit KugouSingerPageController(QObject* parent = nullptr);
    ~KugouSingerPageController() override;

    KugouMineServices* services() const { return m_services; }
    void setServices(KugouMineServices* services);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    QString displayName() const;
    QString displayIntro() const;
    QString songTotalText() const;
    QString listTitle() const;
    // The detail's hot songs: the list page's rows, as the songs page's are.
    StreamingRowModel* hotSongs() const { return model(); }
    StreamingRowModel* albums() const { return m_albumRows; }
    StreamingLoadState* detailState() const { return m_detailState; }
    QString errorText() const;
    bool hasContent() const;
    bool followed() const { return m_followed; }
    StreamingRowModel* model() const;
    StreamingListPage* list() const { return m_page; }
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    QStringList sortLabels() const;
    int sortIndex() const { return m_sort; }
    int loadMoreDistance() const { return 220; }
    StreamingPlayFeedback* feedback() const;

    // The number shown under the name: the songs' total when given, else the profile's count, else the one held.
    static qint64 displayTotal(qint64 infoCount, qint64 songsTotal, qint64 held);
    // Has-more of the songs list: by the total when the service gives one, else a full page.
    static bool songsHaveMore(int page, qint64 total, int loaded);

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void toggleFollow();
    Q_INVOKABLE void playAll();
    // A hot song (detail) or a row of the songs list.
    Q_INVOKABLE void play(int row);
    // An album card (detail) or a row of the albums list.
    Q_INVOKABLE void openAlbum(int row);
    Q_INVOKABLE void openAlbumMore(int row);
    Q_INVOKABLE void openSongsPage();
    Q_INVOKABLE void openAlbumsPage();
    Q_INVOKABLE void chooseSort(int index);

signals:
    void changed();
    void detailChanged();
    void followChanged();
    void sortChanged();
    void hint(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    bool isDetail() const { return m_mode == QLatin1String("detail"); }
    QCoro::Task<> runDetail();
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index);
    QCoro::Task<> runFollowState();
    QCoro::Task<> runFollow();
    // The kit's road: the account before a play, a song's play, the singer's, the song's sheet.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingSongActions* songActions() const override;
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;
    QCoro::Task<> runAlbumMore(StreamingRow album);
    QCoro::Task<> openOtherSinger(QString name);

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    QString m_mode = QStringLiteral("detail");
    QString m_singerId, m_name, m_image, m_intro;
    qint64 m_total = 0;
    bool m_followed = false;
    bool m_followBusy = false;
    quint64 m_detailSerial = 0;
    StreamingListPage* m_page = nullptr;
    StreamingRowModel* m_albumRows = nullptr;
    KugouAccountCheck* m_account = nullptr;
    KugouAlbumMore* m_albumMore = nullptr;
    StreamingLoadState* m_detailState = nullptr;
    int m_sort = 0;
    QString m_localeName;
};
