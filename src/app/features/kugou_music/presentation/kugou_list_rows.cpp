#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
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

void followPlayer(StreamingRowModel& model, const MusicProvider* music, StreamingPlayFeedback* feedback) {
    model.setMarks(nullptr);
    qDeleteAll(model.findChildren<KugouListMarks*>(QString(), Qt::FindDirectChildrenOnly));
    if (music) model.setMarks(new KugouListMarks(*music, feedback, &model));
}
}  // namespace KugouListRows

QCoro::Task<Outcome<StreamingPage>> KugouListSource::fetchPage(int index, QString) { return m_fetch(index); }

namespace {
const StreamingPlaybackHooks& kugouHooks(const MusicProvider& music) {
    return music.playbackHooks().forValueOrDefault(QString::fromLatin1(KugouTrackIdentity::kPackage));
}
}  // namespace

KugouListMarks::KugouListMarks(const MusicProvider& music, StreamingPlayFeedback* feedback, QObject* parent)
    : StreamingRowMarks(parent), m_music(&music), m_feedback(feedback), m_player(new RegistryRowMarks(music, kugouHooks(music), this)) {
    connect(m_player, &StreamingRowMarks::changed, this, [this] {
        emit changed();
        follow();
    });
    connect(&music, &MusicProvider::listTrackChanged, this, &StreamingRowMarks::changed);
    // The hand-over's confirmation changes no track: the player's state says it.
    connect(&music, &MusicProvider::changed, this, &KugouListMarks::follow);
    if (feedback) connect(feedback, &StreamingPlayFeedback::changed, this, &StreamingRowMarks::changed);
}

namespace {
// The id of Kugou's song the player holds, as the registry's hooks read it off the player's path.
QString heldSongId(const MusicProvider& music) {
    const auto& track = music.state().app.thirdPartyMusicInfo;
    const StreamingPlaybackHooks& hooks = kugouHooks(music);
    if (!track || !hooks.ownsTrack(*track)) return {};
    return hooks.songId(*track).value_or(QString()).trimmed();
}
}  // namespace

bool KugouListMarks::plays(const MusicProvider& music, const QString& songId) {
    const QString id = songId.trimmed();
    if (id.isEmpty() || !music.isPlaying() || music.reads().isHandOverAwaitingConfirmation()) return false;
    return heldSongId(music) == id;
}

void KugouListMarks::follow() {
    if (m_feedback && m_music && !m_feedback->pendingId().isEmpty() && plays(*m_music, m_feedback->pendingId()))
        m_feedback->followPlayer(m_feedback->pendingId());
}

StreamingRowMarks::Mark KugouListMarks::markFor(const StreamingRow& row) const {
    const QString pending = m_feedback ? m_feedback->pendingId() : QString();
    const QString id = row.id.trimmed();
    if (!pending.isEmpty()) return id == pending ? Mark::Preparing : Mark::Idle;
    // The song the player holds is marked paused or not, as Kugou's lists always drew it.
    return m_music && !id.isEmpty() && heldSongId(*m_music) == id ? Mark::Playing : Mark::Idle;
}
#include "moc_kugou_list_rows.cpp"
