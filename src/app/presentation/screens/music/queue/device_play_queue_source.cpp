/*
 * Answers the queue sheet's questions by passing them on: pages, removals, clearing and the
 * preview go to the queue commands, capabilities and endpoint come from the current device
 * session, and icons and players from the streaming registry. It keeps no queue data of its own
 * and asks the session anew at each call, so a capability answer belongs to the device that is
 * current then. A change of device or of the mixed skip queue is passed on as the one changed()
 * signal.
 */
#include "presentation/screens/music/queue/device_play_queue_source.h"
#include "data/services/streaming/streaming_source_entries.h"
#include "data/models/library/folder_continuation_preview_data.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/session/current_device_source.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "my_app.h"

DevicePlayQueueSource::DevicePlayQueueSource(QueueCommands& queue, CurrentDeviceSource& session, PreferencesUtils& preferences,
                                             const StreamingServiceRegistry& streaming, QObject* parent)
    : PlayQueueSource(parent), m_queue(queue), m_session(session), m_preferences(preferences), m_streaming(streaming) {
    m_session.observeCurrentDevice(this, [this] { emit changed(); });
    connect(&m_queue, &QueueCommands::mixedPlaybackSkipQueueChanged, this, &PlayQueueSource::changed);
}

DevicePlayQueueSource::~DevicePlayQueueSource() = default;

DevicePlayQueueSource* DevicePlayQueueSource::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::playQueueSource);
}

QCoro::Task<CurrentPlaylistResponse> DevicePlayQueueSource::fetchPage(int page, int pageSize) {
    // An unset preference is sent as "default", so the command doesn't get an empty play type.
    QString playType = m_preferences.getPlayType();
    if (playType.isEmpty()) playType = QStringLiteral("default");
    co_return co_await m_queue.getCurrentPlaylist(page, pageSize, false, playType);
}

QCoro::Task<Outcome<>> DevicePlayQueueSource::removeItem(CurrentPlaylistItem item) {
    // The item lives in this coroutine's frame, so it can be moved on, and nothing refers to the
    // caller's copy after a suspension.
    co_return co_await m_queue.removeCurrentPlaylistItem(std::move(item));
}

QCoro::Task<Outcome<>> DevicePlayQueueSource::clear(std::optional<CurrentPlaylistItem> expectedItem, int expectedTotal) {
    co_return co_await m_queue.clearCurrentPlaylist(std::move(expectedItem), expectedTotal);
}

QCoro::Task<FolderContinuationPreviewResponse> DevicePlayQueueSource::continuationPreview() {
    co_return co_await m_queue.getFolderContinuationPreview();
}

bool DevicePlayQueueSource::isMixedSkipQueue() const { return m_queue.isMixedPlaybackSkipQueue(); }

bool DevicePlayQueueSource::supportsRemove() const {
    // A device whose capabilities are not known counts as not supporting removal, which keeps the
    // sheet's canRemove() false.
    const auto caps = m_session.currentDeviceValue().capabilities;
    return caps && caps->supportsHttpCurrentPlaylistRemoveV1();
}

bool DevicePlayQueueSource::supportsClear() const {
    const auto caps = m_session.currentDeviceValue().capabilities;
    return caps && caps->supportsHttpCurrentPlaylistClearV1();
}

std::optional<FolderContinuationPreviewRequestContext::Endpoint> DevicePlayQueueSource::endpoint() const {
    // Without an identity the preview context gets no endpoint.
    const auto identity = m_session.currentDeviceEndpointIdentity();
    if (!identity) return std::nullopt;
    return FolderContinuationPreviewRequestContext::Endpoint{identity->transport(), identity->host(), int(identity->port()),
                                                              identity->sn()};
}

QString DevicePlayQueueSource::serviceIcon(const QString& package) const {
    // An empty package means there is no service picture to look up, and the result is an empty
    // string.
    if (package.isEmpty()) return {};
    return StreamingSourceEntries(&m_streaming).sourceIconUrl(MusicSourceType::thirdParty, package);
}

StreamingQueuePlayer& DevicePlayQueueSource::streamingPlayer(const QString& package) const {
    return m_streaming.queuePlayer(package);
}
#include "moc_device_play_queue_source.cpp"
