#include "features/apple_music/presentation/apple_music_row_sheet.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/apple_music/application/apple_music_song_sheets.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"

QVariantMap AppleMusicRowSheet::recordOf(const AppleMusicQueueTrack& t, QVariantMap shown) {
    shown.insert(QStringLiteral("track"),
                 QVariantMap{{"id", t.id},
                             {"type", t.type},
                             {"title", t.title},
                             {"subtitle", t.subtitle},
                             {"artistName", t.artistName},
                             {"albumName", t.albumName},
                             {"artworkUrl", t.artworkUrl},
                             {"targetUrl", t.targetUrl},
                             {"durationText", t.durationText},
                             {"durationMs", t.durationMs},
                             {"playableSongId", t.playableSongId},
                             {"playabilityKnown", t.playabilityKnown},
                             {"hasPlayParameters", t.hasPlayParameters},
                             {"isPlayable", t.isPlayable}});
    return shown;
}

std::optional<AppleMusicQueueTrack> AppleMusicRowSheet::trackOf(const StreamingRow& row) {
    const QVariant value = row.record.toMap().value(QStringLiteral("track"));
    if (!value.isValid()) return std::nullopt;
    const QVariantMap m = value.toMap();
    const auto text = [&](const char* key) { return m.value(QLatin1String(key)).toString(); };
    const auto flag = [&](const char* key) { return m.value(QLatin1String(key)).toBool(); };
    return AppleMusicQueueTrack{.id = text("id"), .type = text("type"), .title = text("title"), .subtitle = text("subtitle"),
                                .artistName = text("artistName"), .albumName = text("albumName"),
                                .artworkUrl = text("artworkUrl"), .targetUrl = text("targetUrl"),
                                .durationText = text("durationText"), .durationMs = m.value(u"durationMs"_qs).toLongLong(),
                                .playableSongId = text("playableSongId"), .playabilityKnown = flag("playabilityKnown"),
                                .hasPlayParameters = flag("hasPlayParameters"), .isPlayable = flag("isPlayable")};
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> AppleMusicRowSheet::openSongSheet(QPointer<QObject>, StreamingRow row,
                                                                                 StreamingSongSheetPlace) {
    const std::optional<AppleMusicQueueTrack> track = trackOf(row);
    if (!track) co_return StreamingUnavailable::failure();
    m_sheets.openSheet(*track);
    co_return StreamingSongSheetAnswer{};
}

void AppleMusicRowSheet::open(StreamingSongActions& actions, QObject* page, StreamingRowModel* model, int index) {
    if (!model || !model->rowAt(index)) return;
    Async::startDetached(
        [](StreamingSongActions& actions, QPointer<QObject> page, StreamingRow row,
           QPointer<StreamingRowModel> model) -> QCoro::Task<> {
            const auto answer = co_await StreamingSongSheetHost::open(actions, page, std::move(row), model);
            if (!answer.ok()) qCDebug(lcStreaming).noquote() << QStringLiteral("[AppleMusicRowSheet] no sheet for the row");
        }(actions, page, model->rowValue(index), model),
        "apple music row sheet");
}
