#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_catalogue_page_controller.h"
#include <QCoroTask>
#include <QVariantMap>
#include <qqmlregistration.h>

class StreamingRowModel;
class StreamingLoadState;

// A Kugou category's detail: its hero and pinned bar over six hot songs in
// columns of three and twelve albums, read in one go with one failure and
// Retry; a hot song plays alone in the category's card. Its headers open the
// full lists (`KugouCatalogueLists`).
class APP_EXPORT KugouCategoryPageController : public KugouCataloguePageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString categoryId MEMBER m_id NOTIFY changed)
    Q_PROPERTY(QString categoryName MEMBER m_name NOTIFY changed)
    Q_PROPERTY(QString categoryImagePath MEMBER m_image NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(bool heroImage READ heroImage NOTIFY changed)
    Q_PROPERTY(bool missingId READ missingId NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* songs READ songs CONSTANT)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit KugouCategoryPageController(QObject* parent = nullptr);
    explicit KugouCategoryPageController(Clock& clock, QObject* parent = nullptr);
    ~KugouCategoryPageController() override;

    QString displayName() const;
    bool heroImage() const;
    bool missingId() const { return m_id.trimmed().isEmpty(); }
    // The detail's hot songs: the list page's rows, as the songs page's are.
    StreamingRowModel* songs() const { return model(); }

    // The album line: singer and year, the non-blank ones joined, else "专辑".
    static QString albumLine(const QString& singer, const QString& year, const QString& separator);

    // The pinned bar shows once the hero's title top reaches the top inset plus 8 points.
    Q_INVOKABLE bool pinnedBarShown(double titleTop, double topInset) const { return titleTop <= topInset + 8; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void openSongsPage();
    Q_INVOKABLE void openAlbumsPage();

private:
    QCoro::Task<> runDetail();
    void failDetail(const Failure& failure);
    // The kit's road: a song's play, the song's sheet.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;

    QString m_id, m_name, m_image;
    quint64 m_detailSerial = 0;
};
