#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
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

}  // namespace KugouListRows

QCoro::Task<Outcome<StreamingPage>> KugouListSource::fetchPage(int index, QString) { return m_fetch(index); }

namespace {
const StreamingPlaybackHooks& kugouHooks(const MusicProvider& music) {
    return music.playbackHooks().forValueOrDefault(QString::fromLatin1(KugouTrackIdentity::kPackage));
}
}  // namespace

namespace KugouListMarks {
RegistryRowMarks* create(const MusicProvider& music, StreamingPlayFeedback* feedback, QObject* parent) {
    auto* marks = new RegistryRowMarks(music, kugouHooks(music), parent);
    marks->setReading({.heldPaused = StreamingRowMarks::Mark::Playing, .pendingEndsWhenPlaying = true});
    marks->followFeedback(feedback);
    if (feedback) feedback->setSignInWords(QStringLiteral("kugouLoginRequired"));
    return marks;
}

bool plays(const MusicProvider& music, const QString& songId) { return RegistryRowMarks::plays(music, kugouHooks(music), songId); }

void follow(StreamingListPage& page, const MusicProvider* music, QObject* owner) {
    if (RegistryRowMarks* old = page.marks()) {
        page.useMarks(nullptr);
        old->deleteLater();
    }
    if (music) page.useMarks(create(*music, page.feedback(), owner));
}
}  // namespace KugouListMarks
