/*
 * Gives the Apple Music pages one shared object for the service's clients, song sheet and playback
 * state. The QML factory fills it from the app's root, and what may change with the service is
 * stored as lookups that ask the registry again on each call. Sheets and realtime requests run as
 * detached tasks, so their callers never wait and failures to open a sheet only reach the log.
 */
#include "features/apple_music/presentation/apple_music_screens.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/current_device_commands.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/apple_music/apple_music_service.h"
#include "features/apple_music/application/apple_music_recent_song_actions.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "presentation/widgets/device_cover_artwork_source.h"
#include "providers/music_provider.h"
#include <QJsonObject>
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include <QJSEngine>
#include "my_app.h"

// The idle sheet is made in every case and owned through its parent, so the sheet getter has
// something to return before, during and after the service's life.
AppleMusicScreens::AppleMusicScreens(AppleMusicClients* clients, WebSocketService* socket, CurrentDeviceCommands* session,
                                     QObject* parent, AppleMusicSongActionsController* songSheet)
    : QObject(parent), m_clients(clients), m_socket(socket), m_session(session), m_songSheet(songSheet),
      m_idleSheet(new AppleMusicSongActionsController(this)) {
    // A service replaced or ended takes its sheet along: the window's sheets fall back to the idle one.
    if (songSheet) connect(songSheet, &QObject::destroyed, this, &AppleMusicScreens::songSheetChanged);
}

AppleMusicScreens* AppleMusicScreens::create(QQmlEngine*, QJSEngine*) {
    return MyApp::buildForQml([](MyApp* root) {
        // Without a root the object still exists but has null clients, so QML can bind to it.
        if (!root) return new AppleMusicScreens(nullptr, nullptr);
        StreamingServiceRegistry* services = &root->streamingServices();
        auto* service = services->service<AppleMusicService>();
        AppleMusicSongActionsController* sheet = service ? service->songSheet() : nullptr;
        // The service owns its sheet; marking it as C++ owned keeps the QML engine's garbage
        // collector from deleting it.
        if (sheet) QJSEngine::setObjectOwnership(sheet, QJSEngine::CppOwnership);
        auto* screens = new AppleMusicScreens(service ? service->clients() : nullptr, &root->webSocket(),
                                              &root->currentDeviceCommands(), nullptr, sheet);
        // Looked up at each use: a service replaced in the registry is gone by then.
        screens->useSheetAttacher([services](AppleMusicSongActionsController& s) {
            // The lambda holds the registry and not the service, so a page's sheet is attached to
            // whichever service is registered at that moment, or to none.
            if (auto* current = services->service<AppleMusicService>()) current->attachSheet(s);
        });
        screens->useSongActions([services]() -> StreamingSongActions* {
            auto* current = services->service<AppleMusicService>();
            return current ? current->songActions() : nullptr;
        });
        screens->usePendingPlay([services]() -> StreamingPlayFeedback* {
            auto* current = services->service<AppleMusicService>();
            return current ? current->playFeedback() : nullptr;
        });
        screens->useRootPieces(&root->searchPlayCommands(), &root->preferenceStore());
        screens->usePlayback(&root->musicProvider(), &root->coverArtworkSource());
        return screens;
    });
}

namespace {
// Holding and releasing must name the same reason, so both read it from here.
const QString kAmRealtimeReason = QStringLiteral("apple_music_section");
}

void AppleMusicScreens::holdRealtime() {
    // Without a session, as in the factory's rootless case, holding and releasing do nothing.
    if (!m_session) return;
    Async::startDetached(m_session->ensureRealtimeSession(kAmRealtimeReason), "apple music realtime");
}

void AppleMusicScreens::releaseRealtime() {
    if (m_session) m_session->releaseRealtimeSession(kAmRealtimeReason);
}

namespace {
// The row is taken by value because the caller's reference may be gone by the time the task
// resumes; the page is a guarded pointer for the same reason.
QCoro::Task<> amOpenRowSheet(StreamingSongActions& actions, QPointer<QObject> page, StreamingRow row) {
    const Outcome<StreamingSongSheetAnswer> answer = co_await StreamingSongSheetHost::open(actions, page, std::move(row));
    if (!answer.ok()) qCDebug(lcStreaming).noquote() << QStringLiteral("[AppleMusicScreens] the song sheet is not available");
}
}  // namespace

void AppleMusicScreens::openSongSheet(const StreamingRow& row) {
    StreamingSongActions* actions = m_songActions ? m_songActions() : nullptr;
    // No lookup set, or a lookup that finds no service, opens nothing.
    if (!actions) return;
    Async::startDetached(amOpenRowSheet(*actions, this, row), "apple music song sheet");
}

bool AppleMusicScreens::isSongPlaying(const QString& rowId, const QVariant& record) const {
    // One hooks object is built on the first call and shared by all later ones, as QML may ask
    // this for many rows.
    static const AppleMusicPlaybackHooks hooks;
    // The marks work on a whole row, so a bare one is built with just the two fields passed in;
    // title and cover stay empty.
    StreamingRow row;
    row.id = rowId;
    row.record = record;
    return m_music && RegistryRowMarks::plays(*m_music, hooks, RegistryRowMarks::rowKeys(row, hooks));
}
#include "moc_apple_music_screens.cpp"
