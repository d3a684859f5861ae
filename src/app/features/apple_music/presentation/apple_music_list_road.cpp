#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "features/apple_music/presentation/apple_music_row_record.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "providers/music_provider.h"

std::optional<AppleMusicRowRecord> AppleMusicRowRecord::of(const StreamingRow& row) {
    if (row.record.metaType() != QMetaType::fromType<AppleMusicRowRecord>()) return std::nullopt;
    return row.record.value<AppleMusicRowRecord>();
}

QCoro::Task<Outcome<StreamingPage>> AppleMusicPageSource::fetchPage(int index, QString) { return m_fetch(index); }

namespace AppleMusicListRoad {
QCoro::Task<Outcome<>> checkSignIn(AppleMusicClients* clients) {
    if (!clients) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const Outcome<AppleMusicLoginStatus> status = co_await clients->handOver.checkLogin();
    if (!status) co_return status.failure();
    switch (*status) {
    case AppleMusicLoginStatus::LoggedIn: co_return Outcome<>();
    case AppleMusicLoginStatus::LoggedOut: co_return Outcome<>::failure(OutcomeKind::NotSignedIn);
    case AppleMusicLoginStatus::Timeout: co_return Outcome<>::failure(OutcomeKind::Timeout);
    case AppleMusicLoginStatus::Unknown: break;
    }
    co_return Outcome<>::failure(OutcomeKind::Failed);
}

Outcome<> playAnswer(const std::optional<QJsonObject>& reply, const QString& fallback) {
    if (AppleMusicDeviceControlService::isSuccess(reply)) return {};
    return Failure{reply ? OutcomeKind::Refused : OutcomeKind::Failed,
                   AppleMusicDeviceControlService::messageOf(reply, fallback)};
}

void useMarks(StreamingListPage& list, AppleMusicScreens* screens, QObject* owner) {
    if (RegistryRowMarks* old = list.marks()) old->deleteLater();
    static const AppleMusicPlaybackHooks hooks;
    MusicProvider* music = screens ? screens->music() : nullptr;
    if (!music) return list.useMarks(nullptr);
    auto* marks = new RegistryRowMarks(*music, hooks, owner);
    // A play shows paused at once until the player's app confirms it.
    marks->setReading({.pendingEndsWhenPlaying = true});
    list.useMarks(marks);
}
}  // namespace AppleMusicListRoad
