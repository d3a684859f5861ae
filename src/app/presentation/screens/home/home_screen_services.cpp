/*
 * Stands in for a home screen with no player behind it: its coroutines finish without waiting,
 * with a failure or an empty value, so a page can await them just as it awaits a working subclass.
 */
#include "presentation/screens/home/home_screen_services.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "my_app.h"

HomeScreenServices* HomeScreenServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::homeScreenServices);
}

QCoro::Task<ApiResult<MusicHomeSummary>> HomeScreenServices::loadSummary(CancelToken) {
    co_return ApiResult<MusicHomeSummary>::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("请先连接设备")));
}

const StreamingPlaybackHookSet& HomeScreenServices::playbackHooks() const {
    // Handed out by reference, so the empty set has to outlive the call; one static instance
    // serves every caller.
    static const StreamingPlaybackHookSet none;
    return none;
}

QCoro::Task<Outcome<>> HomeScreenServices::playRecent(RecentPlayedRecord, std::function<bool()>) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<std::optional<ServiceCapabilities>> HomeScreenServices::probeCapabilities() { co_return std::nullopt; }

QCoro::Task<Outcome<>> HomeScreenServices::showPlayerDisplay(DevicePlayerDisplayMode) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<PlayerDisplayResult> HomeScreenServices::showPlayerDisplayResult(DevicePlayerDisplayMode) {
    co_return PlayerDisplayResult::failed;
}
#include "moc_home_screen_services.cpp"
