/*
 * Gates a play on the player's login, turns the player's reply into an outcome, and equips a list
 * with row marks and a row with its song sheet. Marks are built by marksOver and installed by
 * useMarks, which also points the list at the pending play shared through the screens. A row's
 * sheet takes a longer path: open hands the row to the shared host together with the page's
 * actions, and openSongSheet takes the song back out of that row's record.
 */
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "domain/streaming/player_sign_in_rule.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/apple_music/application/apple_music_song_sheets.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "providers/music_provider.h"

QCoro::Task<Outcome<StreamingPage>> AppleMusicPageSource::fetchPage(int index, QString) { return m_fetch(index); }

namespace AppleMusicListRoad {
QCoro::Task<Outcome<>> checkSignIn(AppleMusicClients* clients) {
    if (!clients) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const Outcome<AppleMusicLoginStatus> status = co_await clients->handOver.checkLogin();
    // Starts as Unread, so a failed check, or a status other than the two below, stays distinct
    // from signed out and PlayerSignInRule decides what it means for the play.
    PlayerSignIn said = PlayerSignIn::Unread;
    if (status && *status == AppleMusicLoginStatus::LoggedIn) said = PlayerSignIn::SignedIn;
    if (status && *status == AppleMusicLoginStatus::LoggedOut) said = PlayerSignIn::SignedOut;
    co_return PlayerSignInRule::beforePlay(said);
}

Outcome<> playAnswer(const std::optional<QJsonObject>& reply, const QString& fallback) {
    if (AppleMusicDeviceControlService::isSuccess(reply)) return {};
    // A reply that came but reports no success is Refused; no reply at all is Failed, so nullopt
    // yields Failed.
    return Failure{reply ? OutcomeKind::Refused : OutcomeKind::Failed,
                   AppleMusicDeviceControlService::messageOf(reply, fallback)};
}

RegistryRowMarks* marksOver(AppleMusicScreens* screens, QObject* owner) {
    // One hooks object serves every call and lasts until the program exits, so it outlives the
    // marks built over it.
    static const AppleMusicPlaybackHooks hooks;
    MusicProvider* music = screens ? screens->music() : nullptr;
    if (!music) return nullptr;
    auto* marks = new RegistryRowMarks(*music, hooks, owner);
    // A play shows paused at once until the player's app confirms it.
    marks->setReading({.pendingEndsWhenPlaying = true});
    return marks;
}

void useMarks(StreamingListPage& list, AppleMusicScreens* screens, QObject* owner) {
    // Deletion waits for the event loop, so the old marks still exist while the list is switched
    // over below.
    if (RegistryRowMarks* old = list.marks()) old->deleteLater();
    // The service's one pending play, on the app's clock.
    list.shareFeedback(screens ? screens->pendingPlay() : nullptr);
    list.feedback()->setSignInWords(QStringLiteral("appleMusicLoginRequired"));
    list.useMarks(marksOver(screens, owner));
}
}  // namespace AppleMusicListRoad

std::optional<AppleMusicQueueTrack> AppleMusicRowSheet::trackOf(const StreamingRow& row) {
    const std::optional<AppleMusicRowRecord> record = AppleMusicRowRecord::of(row);
    // Empty in two cases: the row holds no such record, or its record has no queued song.
    return record ? record->queued : std::nullopt;
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> AppleMusicRowSheet::openSongSheet(QPointer<QObject>, StreamingRow row,
                                                                                 StreamingSongSheetPlace) {
    const std::optional<AppleMusicQueueTrack> track = trackOf(row);
    if (!track) co_return StreamingUnavailable::failure();
    m_sheets.openSheet(*track);
    co_return StreamingSongSheetAnswer{};
}

void AppleMusicRowSheet::open(StreamingSongActions& actions, QObject* page, StreamingRowModel* model, int index) {
    // Stops before a task starts when the model is null or has no row at the index; the rowValue
    // call below relies on this.
    if (!model || !model->rowAt(index)) return;
    // The lambda captures nothing: parameters are kept in the coroutine's frame, while captures
    // would die with the temporary closure. The row is held by value, and page and model become
    // null if destroyed during the wait.
    Async::startDetached(
        [](StreamingSongActions& actions, QPointer<QObject> page, StreamingRow row,
           QPointer<StreamingRowModel> model) -> QCoro::Task<> {
            const auto answer = co_await StreamingSongSheetHost::open(actions, page, std::move(row), model);
            if (!answer.ok()) qCDebug(lcStreaming).noquote() << QStringLiteral("[AppleMusicRowSheet] no sheet for the row");
        }(actions, page, model->rowValue(index), model),
        "apple music row sheet");
}
#include "moc_apple_music_list_road.cpp"
