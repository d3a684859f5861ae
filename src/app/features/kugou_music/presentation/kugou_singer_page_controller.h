#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_catalogue_page_controller.h"
#include <QCoroTask>
#include <QVariantList>
#include <qqmlregistration.h>

class StreamingRowModel;
class StreamingLoadState;

// A Kugou singer's pages: the detail ("detail": the profile, six hot songs,
// twelve albums, the follow and play-all), and the full lists of the
// singer's songs ("songs", 20 a page, hottest or newest first) and albums
// ("albums", 20 a page, by date, quality or popularity). The shown songs (the
// hot six, or the full list), their load, marks, pending play and sheet are
// the kit's list page; this page hands it Kugou's plays.
class APP_EXPORT KugouSingerPageController : public KugouCataloguePageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString singerId MEMBER m_singerId NOTIFY changed)
    Q_PROPERTY(QString singerName MEMBER m_name NOTIFY detailChanged)
    Q_PROPERTY(QString imageUrl MEMBER m_image NOTIFY detailChanged)
    Q_PROPERTY(QString intro MEMBER m_intro NOTIFY detailChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY detailChanged)
    Q_PROPERTY(QString displayIntro READ displayIntro NOTIFY detailChanged)
    Q_PROPERTY(QString songTotalText READ songTotalText NOTIFY detailChanged)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY detailChanged)
    Q_PROPERTY(StreamingRowModel* hotSongs READ hotSongs CONSTANT)
    // The detail's failure: only when nothing of the singer came.
    Q_PROPERTY(QString errorText READ errorText NOTIFY detailChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY detailChanged)
    Q_PROPERTY(bool followed READ followed NOTIFY followChanged)
    // The orders the sort sheet offers, and the one applied.
    Q_PROPERTY(QStringList sortLabels READ sortLabels NOTIFY sortChanged)
    Q_PROPERTY(int sortIndex READ sortIndex NOTIFY sortChanged)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit KugouSingerPageController(QObject* parent = nullptr);
    explicit KugouSingerPageController(Clock& clock, QObject* parent = nullptr);
    ~KugouSingerPageController() override;

    QString displayName() const;
    QString displayIntro() const;
    QString songTotalText() const;
    QString listTitle() const;
    // The detail's hot songs: the list page's rows, as the songs page's are.
    StreamingRowModel* hotSongs() const { return model(); }
    QString errorText() const;
    bool hasContent() const;
    bool followed() const { return m_followed; }
    QStringList sortLabels() const;
    int sortIndex() const { return m_sort; }

    // The number shown under the name: the songs' total when given, else the profile's count, else the one held.
    static qint64 displayTotal(qint64 infoCount, qint64 songsTotal, qint64 held);
    // Has-more of the songs list: by the total when the service gives one, else a full page.
    static bool songsHaveMore(int page, qint64 total, int loaded);

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggleFollow();
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void openAlbumMore(int row);
    Q_INVOKABLE void openSongsPage();
    Q_INVOKABLE void openAlbumsPage();
    Q_INVOKABLE void chooseSort(int index);

signals:
    void followChanged();
    void sortChanged();

private:
    QCoro::Task<> runDetail();
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index) override;
    void localeChosen(const QString& name) override;
    QCoro::Task<> runFollowState();
    QCoro::Task<> runFollow();
    // The kit's road: a song's play, the singer's, the song's sheet.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;
    QCoro::Task<> openOtherSinger(QString name);

    QString m_singerId, m_name, m_image, m_intro;
    qint64 m_total = 0;
    bool m_followed = false;
    bool m_followBusy = false;
    quint64 m_detailSerial = 0;
    int m_sort = 0;
};
