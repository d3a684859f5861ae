#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

class KugouMineServices;
class StreamingRowModel;
class MusicProvider;
class StreamingPlayFeedback;

// A Kugou singer's pages: the detail ("detail": the profile, six hot songs,
// twelve albums, the follow and play-all), and the full lists of the
// singer's songs ("songs", 20 a page, hottest or newest first) and albums
// ("albums", 20 a page, by date, quality or popularity).
class APP_EXPORT KugouSingerPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_play_feedback.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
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
    Q_PROPERTY(bool loading READ loading NOTIFY detailChanged)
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
    Q_PROPERTY(StreamingPlayFeedback* feedback READ feedback NOTIFY changed)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)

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
    StreamingRowModel* hotSongs() const { return m_hot; }
    StreamingRowModel* albums() const { return m_albumRows; }
    bool loading() const { return m_loading; }
    QString errorText() const { return m_error; }
    bool hasContent() const;
    bool followed() const { return m_followed; }
    StreamingRowModel* model() const { return m_list; }
    QStringList sortLabels() const;
    int sortIndex() const { return m_sort; }
    int loadMoreDistance() const { return 220; }
    StreamingPlayFeedback* feedback() const { return m_feedback; }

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
    Q_INVOKABLE void openActions(int row);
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
    QVariantMap rowAt(int row) const;
    QCoro::Task<> runDetail();
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index);
    QCoro::Task<> ensureLogin();
    QCoro::Task<> runFollowState();
    QCoro::Task<> runFollow();
    QCoro::Task<> runPlay(QVariantMap row, bool whole);
    QCoro::Task<> runActions(StreamingRow song, QPointer<StreamingRowModel> rows);
    QCoro::Task<> runAlbumMore(QVariantMap album);
    QCoro::Task<> openOtherSinger(QString name);
    void followPlayer();
    QVariantMap albumRow(const QString& id, const QString& name, const QString& singer, const QString& cover,
                         const QString& quality, const QString& publishTime, const QString& year,
                         const QString& intro, const QString& separator) const;

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    QString m_mode = QStringLiteral("detail");
    QString m_singerId, m_name, m_image, m_intro;
    qint64 m_total = 0;
    bool m_loading = true;
    QString m_error;
    bool m_followed = false;
    bool m_followBusy = false;
    bool m_collectBusy = false;
    bool m_loginRestored = false;
    quint64 m_detailSerial = 0;
    StreamingRowModel* m_hot = nullptr;
    StreamingRowModel* m_albumRows = nullptr;
    StreamingRowModel* m_list = nullptr;
    int m_sort = 0;
    StreamingPlayFeedback* m_feedback = nullptr;
    QString m_localeName;
};
