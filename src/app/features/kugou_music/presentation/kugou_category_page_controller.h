#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_catalogue_page_controller.h"
#include <QCoroTask>
#include <QVariantMap>
#include <qqmlregistration.h>

class StreamingRowModel;
class StreamingLoadState;

// A Kugou category's pages: the detail ("detail": six hot songs in columns of
// three and twelve albums), and its full songs ("songs") and albums
// ("albums") lists, 20 a page. A row of the songs list plays the loaded list
// from that song, a whole category, the tapped song first.
class APP_EXPORT KugouCategoryPageController : public KugouCataloguePageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString categoryId MEMBER m_id NOTIFY changed)
    Q_PROPERTY(QString categoryName MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString categoryImagePath MEMBER m_image NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY changed)
    // The full list's title in the page's language: the category named as its tile names it.
    Q_PROPERTY(QString shownListTitle READ shownListTitle NOTIFY changed)
    Q_PROPERTY(bool heroImage READ heroImage NOTIFY changed)
    Q_PROPERTY(bool missingId READ missingId NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* songs READ songs CONSTANT)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit KugouCategoryPageController(QObject* parent = nullptr);
    explicit KugouCategoryPageController(Clock& clock, QObject* parent = nullptr);
    ~KugouCategoryPageController() override;

    QString displayName() const;
    QString listTitle() const;
    QString shownListTitle() const;
    bool heroImage() const;
    bool missingId() const { return m_id.trimmed().isEmpty(); }
    // The detail's hot songs: the list page's rows, as the songs page's are.
    StreamingRowModel* songs() const { return model(); }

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
    Q_INVOKABLE void openAlbumMore(int row);
    Q_INVOKABLE void openSongsPage();
    Q_INVOKABLE void openAlbumsPage();

private:
    QString listWords() const;
    QCoro::Task<> runDetail();
    void failDetail(const Failure& failure);
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index) override;
    // The kit's road: a song's play, the song's sheet.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;

    QString m_id, m_name, m_image;
    quint64 m_detailSerial = 0;
};
