/*
 * Connects the Search tab to the app's history, session, preferences and playback commands. The
 * base class methods here are refusals that apply where a subclass does not override them;
 * AppSearchTabServices overrides them and mostly forwards to the object that does the work.
 * playLocalQueue() is the exception, as it chains several device commands and falls back when one
 * is unsupported. Methods returning an optional QString from playLocalQueue() give an error text,
 * with empty meaning success.
 */
#include "presentation/screens/search/app_search_tab_services.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/repositories/search_history_repository.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/playback_readiness_commands.h"
#include "data/services/commands/streaming_app_commands.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/commands/search_play_commands.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/search/search_state.h"
#include "data/services/session/current_device_source.h"
#include "my_app.h"

// The engine arguments are unused: QML gets the instance reached through MyApp instead of a new
// one.
SearchTabServices* SearchTabServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::searchTabServices);
}

// Answers with the code "unsupported" and no message, which a caller can tell apart from a refusal
// in the device's own words.
QCoro::Task<SearchPlayResult> SearchTabServices::playSearchSong(QJsonObject, QString, QString) {
    co_return SearchPlayResult::failure(QStringLiteral("unsupported"), QString());
}

QCoro::Task<SearchPlayResult> SearchTabServices::insertSearchSongNext(QJsonObject, QString, QString) {
    co_return SearchPlayResult::failure(QStringLiteral("unsupported"), QString());
}

QCoro::Task<std::optional<QString>> SearchTabServices::playLocalQueue(int, QList<MusicModel>) {
    co_return QStringLiteral("替换本地播放列表失败");
}

QCoro::Task<bool> SearchTabServices::launchSpotify(QString) { co_return false; }
QCoro::Task<bool> SearchTabServices::waitForStreamingPlayback(QString, QString) { co_return false; }

AppSearchTabServices::AppSearchTabServices(SearchHistoryRepository& history, CurrentDeviceSource& session,
                                           PreferencesUtils& preferences, SearchState& search,
                                           SearchPlayCommands& searchPlay, QueueCommands& queue, PlayCommands& play,
                                           StreamingAppCommands& apps, PlaybackReadinessCommands& readiness,
                                           QObject* parent)
    : SearchTabServices(parent), m_history(history), m_session(session), m_preferences(preferences), m_search(search),
      m_searchPlay(searchPlay), m_queue(queue), m_play(play), m_apps(apps), m_readiness(readiness) {
    // Passes device changes on as this object's own signal, so pages need not know the session.
    m_session.observeCurrentDevice(this, [this] { emit deviceChanged(); });
}

void AppSearchTabServices::initializeHistory() { m_history.initialize(); }
QList<SearchHistoryModel> AppSearchTabServices::searchHistory() { return m_history.getSearchHistory(); }
std::optional<QString> AppSearchTabServices::deleteSearchHistory(const QString& keyword) {
    return m_history.deleteSearchHistory(keyword);
}
std::optional<QString> AppSearchTabServices::clearAllSearchHistory() { return m_history.clearAllSearchHistory(); }
std::optional<DeviceEndpointIdentity> AppSearchTabServices::currentDeviceIdentity() const {
    return m_session.currentDeviceEndpointIdentity();
}
std::optional<QString> AppSearchTabServices::storedDeviceSn() { return m_preferences.getDeviceSn(); }
void AppSearchTabServices::clearSearch() { m_search.clearSearch(); }

bool AppSearchTabServices::isPrimaryControlAvailable() const { return m_play.isPrimaryControlAvailable(); }

QCoro::Task<SearchPlayResult> AppSearchTabServices::playSearchSong(QJsonObject item, QString requestId, QString source) {
    return m_searchPlay.playSearchSongKeepingQueue(std::move(item), std::move(requestId), std::move(source));
}

// Uses the same command as playSearchSong(); only the extra INSERT_NEXT argument makes it queue
// the song after the current one.
QCoro::Task<SearchPlayResult> AppSearchTabServices::insertSearchSongNext(QJsonObject item, QString requestId,
                                                                        QString source) {
    return m_searchPlay.playSearchSongKeepingQueue(std::move(item), std::move(requestId), std::move(source),
                                                   QStringLiteral("INSERT_NEXT"));
}

// Replaces the device's playlist with the queue, then starts the song at index. The steps run in
// this order because the song has to be in the playlist before it is played, and each failure
// returns its own text, so the user learns how far it got.
QCoro::Task<std::optional<QString>> AppSearchTabServices::playLocalQueue(int index, QList<MusicModel> queue) {
    // value() gives a default MusicModel for an index out of range instead of asserting as at()
    // would. A song without a track id is sent with 0.
    const MusicModel song = queue.value(index);
    const int trackId = int(song.trackId.value_or(0));
    const auto status = co_await m_queue.replaceLocalCurrentPlaylist(index, queue);
    if (status == QueueApi::LocalPlaylistReplaceStatus::failed) co_return QStringLiteral("替换本地播放列表失败");
    // Not treated as an error: a device that cannot replace a whole list gets just the chosen song
    // added, and playback goes on below. The other songs of the queue are not sent in this case.
    if (status == QueueApi::LocalPlaylistReplaceStatus::unsupported) {
        qCInfo(lcUi).noquote() << QStringLiteral("[SearchScreen] 设备服务不支持本地整列替换，回退旧版单曲添加播放逻辑");
        const auto added = co_await m_queue.addSingleMusicToPlaylistViaWebSocket(song.displayTitle(), song.path, trackId);
        if (!added.ok()) co_return QStringLiteral("添加本地歌曲到播放列表失败");
    }
    PlayCommands::WebSocketPlayOptions options;
    options.trackId = trackId;
    const auto played = co_await m_play.playMusicViaWebSocket(song.displayTitle(), song.path, options);
    // The playlist has already changed by now and is not rolled back, which is why this text says
    // the list was updated but the song did not start.
    if (!played.ok()) co_return QStringLiteral("本地播放列表已更新，但歌曲起播失败");
    co_return std::nullopt;
}

QCoro::Task<bool> AppSearchTabServices::launchSpotify(QString deepLink) {
    const auto launched = co_await m_apps.sendStreamingAppLaunchCommand(
        QStringLiteral("Spotify"), deepLink, QStringLiteral("com.spotify.music"), {}, false);
    co_return launched.ok();
}

// Reduces the readiness result to yes or no, so the reason for a failure does not reach the
// caller.
QCoro::Task<bool> AppSearchTabServices::waitForStreamingPlayback(QString mediaId, QString title) {
    const auto ready = co_await m_readiness.waitForThirdPartyPlaybackReady(mediaId, title);
    co_return ready.ok();
}

std::optional<ServiceCapabilities> AppSearchTabServices::serviceCapabilities() const {
    return m_session.serviceCapabilities();
}

// Returns at once and reports nothing; the outcome is read later through serviceCapabilities().
// The session is passed as a parameter, not captured, because the temporary lambda is gone once
// the coroutine suspends.
void AppSearchTabServices::resolveServiceCapabilities() {
    Async::startDetached(
        [](CurrentDeviceSource* session) -> QCoro::Task<> { co_await session->resolveServiceCapabilities(); }(&m_session),
        "search capabilities");
}
#include "moc_app_search_tab_services.cpp"
