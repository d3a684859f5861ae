#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include <QPointer>
#include <QVariantMap>

class QqMusicPageServices;
struct QqMusicItem;

// A QQ Music item as the shared lists carry it: the song's identity (else the
// item's key) as id, the tile's own fields (`shown`) and the song's id and mid
// in its record.
namespace QqMusicRows {
APP_EXPORT StreamingRow row(const QqMusicItem& item, QVariantMap shown);
APP_EXPORT QList<StreamingRow> rows(const QList<QqMusicItem>& items, const QString& localeName);
}  // namespace QqMusicRows

// QQ Music's playing marks: a row's song matches the player's by id or by
// mid, a tap's preparing mark is the play path's own, and the song the player
// holds shows paused (its bars standing still).
class APP_EXPORT QqMusicRowMarks : public StreamingRowMarks {
    Q_OBJECT
public:
    explicit QqMusicRowMarks(QObject* parent = nullptr);
    void setServices(QqMusicPageServices* services);
    Mark markFor(const StreamingRow& row) const override;

private:
    QPointer<QqMusicPageServices> m_services;
};
