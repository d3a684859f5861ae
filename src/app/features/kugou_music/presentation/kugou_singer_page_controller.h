#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_catalogue_page_controller.h"
#include <QCoroTask>
#include <QVariantList>
#include <qqmlregistration.h>

class StreamingRowModel;
class StreamingLoadState;

// A Kugou singer's detail: the profile with its follow and play-all over six
// hot songs and twelve albums, read in one go (a part that fails beside others
// that answer is no failure of the page). The hot songs, their marks, pending
// play and sheet are the kit's list page; this page hands it Kugou's plays.
// Its headers open the full lists (`KugouCatalogueLists`).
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
    Q_PROPERTY(StreamingRowModel* hotSongs READ hotSongs CONSTANT)
    // The detail's failure: only when nothing of the singer came.
    Q_PROPERTY(QString errorText READ errorText NOTIFY detailChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY detailChanged)
    Q_PROPERTY(bool followed READ followed NOTIFY followChanged)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit KugouSingerPageController(QObject* parent = nullptr);
    explicit KugouSingerPageController(Clock& clock, QObject* parent = nullptr);
    ~KugouSingerPageController() override;

    QString displayName() const;
    QString displayIntro() const;
    QString songTotalText() const;
    // The detail's hot songs: the list page's rows, as the songs page's are.
    StreamingRowModel* hotSongs() const { return model(); }
    QString errorText() const;
    bool hasContent() const;
    bool followed() const { return m_followed; }

    // The number shown under the name: the songs' total when given, else the profile's count, else the one held.
    static qint64 displayTotal(qint64 infoCount, qint64 songsTotal, qint64 held);

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggleFollow();
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void openSongsPage();
    Q_INVOKABLE void openAlbumsPage();

signals:
    void followChanged();

private:
    QCoro::Task<> runDetail();
    void localeChosen(const QString& name) override;
    QCoro::Task<> runFollowState();
    QCoro::Task<> runFollow();
    // The kit's road: a song's play, the singer's, the song's sheet.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;

    QString m_singerId, m_name, m_image, m_intro;
    qint64 m_total = 0;
    bool m_followed = false;
    bool m_followBusy = false;
    quint64 m_detailSerial = 0;
};
