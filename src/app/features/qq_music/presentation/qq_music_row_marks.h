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
// The registry's marks as QQ Music's lists read the player of `services`: a
// row's song matches the player's by id or by mid, a tap's preparing mark is
// the play path's own (the song that plays keeps its bars meanwhile, and the
// mark ends once the player plays the tapped song), and the song the player
// holds shows paused (its bars standing still). No services: nothing is marked.
APP_EXPORT void followPlayer(RegistryRowMarks& marks, QqMusicPageServices* services);
}  // namespace QqMusicRows
