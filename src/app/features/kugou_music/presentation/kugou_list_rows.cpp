#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"

namespace KugouListRows {
StreamingRow rowOf(const QVariantMap& record) {
    StreamingRow row;
    row.id = record.value("id").toString();
    row.title = record.value("title").toString();
    row.subtitle = record.contains("subtitle") ? record.value("subtitle").toString() : record.value("singer").toString();
    row.cover = record.value("cover").toString();
    row.quality = record.value("quality").toString();
    row.record = record;
    return row;
}

QList<StreamingRow> rowsOf(const QList<QVariantMap>& records) {
    QList<StreamingRow> rows;
    rows.reserve(records.size());
    for (const QVariantMap& r : records) rows << rowOf(r);
    return rows;
}

QList<StreamingRow> rowsOf(const QVariantList& records) {
    QList<StreamingRow> rows;
    rows.reserve(records.size());
    for (const QVariant& r : records) rows << rowOf(r.toMap());
    return rows;
}

QVariantMap recordAt(const StreamingRowModel& model, int row) {
    const StreamingRow* r = model.rowAt(row);
    return r ? r->record.toMap() : QVariantMap();
}

QList<QVariantMap> records(const StreamingRowModel& model) {
    QList<QVariantMap> out;
    out.reserve(model.rowCount());
    for (const StreamingRow& row : model.rows()) out << row.record.toMap();
    return out;
}

void setLane(StreamingRowModel& lane, QList<StreamingRow> rows) {
    if (rows != lane.rows() || (!lane.state()->loaded() && !lane.state()->empty())) lane.setRows(std::move(rows));
}

void followPlayer(StreamingRowModel& model, const MusicProvider* music, StreamingPlayFeedback* feedback) {
    model.setMarks(nullptr);
    qDeleteAll(model.findChildren<KugouListMarks*>(QString(), Qt::FindDirectChildrenOnly));
    if (music) model.setMarks(new KugouListMarks(*music, feedback, &model));
}
}  // namespace KugouListRows

QCoro::Task<Outcome<StreamingPage>> KugouListSource::fetchPage(int index, QString) { return m_fetch(index); }

KugouListMarks::KugouListMarks(const MusicProvider& music, StreamingPlayFeedback* feedback, QObject* parent)
    : StreamingRowMarks(parent), m_music(&music), m_feedback(feedback) {
    connect(&music, &MusicProvider::listTrackChanged, this, &StreamingRowMarks::changed);
    if (feedback) connect(feedback, &StreamingPlayFeedback::changed, this, &StreamingRowMarks::changed);
}

StreamingRowMarks::Mark KugouListMarks::markFor(const StreamingRow& row) const {
    const QString id = row.id.trimmed();
    if (id.isEmpty() || !m_music) return Mark::Idle;
    if (m_feedback && m_feedback->pendingId() == id) return Mark::Preparing;
    const QVariantMap record = row.record.toMap();
    const bool playing = m_music->reads().isCurrentSongMatch(record.value("singer").toString(), record.value("title").toString(), id);
    return playing ? Mark::Playing : Mark::Idle;
}
#include "moc_kugou_list_rows.cpp"
