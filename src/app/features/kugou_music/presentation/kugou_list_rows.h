#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include <QPointer>
#include <QVariantMap>
#include <functional>

class MusicProvider;
class StreamingListPage;
class StreamingPlayFeedback;
class StreamingRowModel;

// A lane drawn whole from a map (the playlist showcase and its previews) as
// the kit's row: the map rides in the record, the row keeps the fields every
// list draws.
namespace KugouListRows {
APP_EXPORT StreamingRow rowOf(const QVariantMap& record);
}  // namespace KugouListRows

// The registry's marks as Kugou's lists read the player: a tap shows its
// song at once, paused, before the player has it, so the tapped row (the
// feedback's pending song) prepares until the player plays it, and no other
// row plays meanwhile; then the feedback's pending window ends. The song the
// player holds is marked playing, paused or not, as Kugou's lists draw it.
namespace KugouListMarks {
APP_EXPORT RegistryRowMarks* create(const MusicProvider& music, StreamingPlayFeedback* feedback, QObject* parent);
// The player plays Kugou's song `songId`, the hand-over confirmed.
APP_EXPORT bool plays(const MusicProvider& music, const QString& songId);
// `page`'s marks read `music` (none: nothing is marked); the marks it had go.
APP_EXPORT void follow(StreamingListPage& page, const MusicProvider* music, QObject* owner);
}  // namespace KugouListMarks

// A page's list fetched by its page: `fetch` answers page `index` (from 0).
class APP_EXPORT KugouListSource final : public StreamingPageSource {
public:
    using Fetch = std::function<QCoro::Task<Outcome<StreamingPage>>(int index)>;
    KugouListSource(int pageSize, Fetch fetch) : m_pageSize(pageSize), m_fetch(std::move(fetch)) {}
    int pageSize() const override { return m_pageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) override;

private:
    int m_pageSize;
    Fetch m_fetch;
};
