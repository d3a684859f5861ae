/*
 * Edits playlists and the device's music library. The three playlist methods share one pattern:
 * build the WebSocket frame, try HTTP if wanted, and send the frame only when HTTP did not
 * succeed. The library methods have no such fallback; they go over HTTP after asking the session
 * whether the player supports the action. Since the device can change while that question is
 * awaited, removal and play-next compare serials before and after it. Refusals come back as reason
 * strings for library actions and as outcomes for the rest.
 */
#include "data/services/commands/library_edit_commands.h"
#include "core/log/log_categories.h"
#include "domain/device/device_identity_policy.h"
#include "domain/playback/local_track_path_utils.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/library_actions_api.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/session/current_device_source.h"
#include <QPointer>

namespace {
constexpr auto kLibraryEditTag = "[LibraryEditCommands] ";
constexpr auto kLibraryEditHttpRoadTag = "[HTTP主路径] ";

void libraryEditLog(const QString& line) { qCDebug(lcSession).noquote() << line; }

// The command id is echoed so the caller can match the refusal to its request; it stays empty for
// actions that have none.
LocalLibraryActionResult refusedLibraryAction(const QString& reason, const QString& clientCommandId = {}) {
    return LocalLibraryActionResult::failure(reason, clientCommandId);
}

// A given id below 1 counts as not given, which leaves the path as the only source. For example,
// given 0 with a path that resolves to 7 returns 7, and given 0 with a path that resolves to
// nothing returns 0, meaning no track.
int libraryEditTrackId(const QString& path, int given) {
    const auto id = LocalTrackPathUtils::resolveTrackId(path, given >= 1 ? std::optional<qint64>(given) : std::nullopt);
    return id && *id >= 1 ? int(*id) : 0;
}
}  // namespace

// The transport is kept by reference and has to outlive this object and its running coroutines.
LibraryEditCommands::LibraryEditCommands(DeviceCommandTransport& transport, QObject* parent)
    : QObject(parent), m_transport(transport) {}

// ---- playlists --------------------------------------------------------------------------------

QCoro::Task<Outcome<>> LibraryEditCommands::addMusicToCustomPlaylist(int playlistId, QString songPath, int trackId, bool preferHttp) {
    // The frame is built up front but sent only if HTTP does not succeed. Unlike the removal
    // below, it carries the path exactly as given, under both keys.
    OrderedJson frame{{QStringLiteral("type"), QStringLiteral("add_playlist")},
                      {QStringLiteral("playlistId"), playlistId},
                      {QStringLiteral("path"), songPath},
                      {QStringLiteral("song_path"), songPath}};
    if (trackId > 0) frame.set(QStringLiteral("trackId"), trackId);
    // After the await the code works through this reference and its own locals, not through
    // members, so it needs no check that this object still exists. The transport itself must still
    // be alive.
    DeviceCommandTransport& t = m_transport;
    // This starting value is what the caller receives when HTTP was skipped or unavailable and the
    // WebSocket is down as well.
    Outcome<> http = DeviceCommandTransport::notConnected();
    if (preferHttp) {
        if (!t.isPrimaryControlAvailable()) {
            libraryEditLog(kLibraryEditTag + QStringLiteral("主控制面不可用，无法发送添加到歌单指令"));
        } else {
            http = ApiOutcome::done(co_await t.clients().playback->addMusicToCustomPlaylist(playlistId, songPath, trackId));
            // Returning here keeps an accepted change from being sent a second time over the
            // WebSocket.
            if (http) {
                libraryEditLog(kLibraryEditHttpRoadTag + QStringLiteral("添加到歌单指令发送成功: playlistId=") +
                               QString::number(playlistId) + QStringLiteral(" path=") + songPath);
                co_return Outcome<>::success();
            }
            libraryEditLog(kLibraryEditHttpRoadTag + QStringLiteral("添加到歌单指令发送失败，准备检查WebSocket兜底"));
        }
    }
    // With no socket left, the HTTP failure is passed on unchanged. Otherwise the frame's own
    // result replaces it.
    if (!http && !t.isWebSocketConnected()) co_return http;
    co_return t.sendFrame(frame, QStringLiteral("添加到歌单指令"));
}

// Removes by path and track alone. Both routes use the stripped path, and a path with nothing left
// after stripping is refused before anything is sent.
QCoro::Task<Outcome<>> LibraryEditCommands::removeMusicFromCustomPlaylist(QString songPath, int trackId, bool preferHttp) {
    const QString stripped = LocalTrackPathUtils::stripTrackSuffix(songPath);
    // Resolved from the unstripped path, because the suffix may be the only place that names the
    // track.
    const int resolvedTrackId = libraryEditTrackId(songPath, trackId);
    if (stripped.isEmpty()) {
        libraryEditLog(kLibraryEditTag + QStringLiteral("歌曲路径无效，无法发送移出歌单指令"));
        co_return DeviceCommandTransport::invalidTarget();
    }
    // The method receives no playlist id, so the frame carries 0 in that field.
    OrderedJson frame{{QStringLiteral("type"), QStringLiteral("del_playlist")},
                      {QStringLiteral("playlistId"), 0},
                      {QStringLiteral("path"), stripped},
                      {QStringLiteral("song_path"), stripped}};
    if (resolvedTrackId > 0) frame.set(QStringLiteral("trackId"), resolvedTrackId);
    DeviceCommandTransport& t = m_transport;
    Outcome<> http = DeviceCommandTransport::notConnected();
    if (preferHttp) {
        if (!t.isPrimaryControlAvailable()) {
            libraryEditLog(kLibraryEditTag + QStringLiteral("主控制面不可用，无法发送移出歌单指令"));
        } else {
            http = ApiOutcome::done(co_await t.clients().playback->removeMusicFromCustomPlaylist(stripped, resolvedTrackId));
            if (http) {
                libraryEditLog(kLibraryEditHttpRoadTag + QStringLiteral("移出歌单指令发送成功: path=") + stripped);
                co_return Outcome<>::success();
            }
            libraryEditLog(kLibraryEditHttpRoadTag + QStringLiteral("移出歌单指令发送失败，准备检查WebSocket兜底"));
        }
    }
    if (!http && !t.isWebSocketConnected()) co_return http;
    co_return t.sendFrame(frame, QStringLiteral("移出歌单指令"));
}

// The operation is a plain string passed through unchecked on both routes. The playlist id is text
// here, whereas addMusicToCustomPlaylist takes a number.
QCoro::Task<Outcome<>> LibraryEditCommands::updateCustomPlaylist(QString operation, QString playlistId, QString name,
                                                            QString oldName, bool preferHttp) {
    // The old name goes into the frame only for "update": with oldName "Jazz", that operation
    // sends "Jazz" as playlist_past and any other sends empty text. The HTTP call gets oldName as
    // it is.
    OrderedJson frame{{QStringLiteral("type"), QStringLiteral("playlist_update")},
                      {QStringLiteral("playlist_name"), name},
                      {QStringLiteral("playlistId"), playlistId},
                      {QStringLiteral("playlist_operate"), operation},
                      {QStringLiteral("playlist_past"), operation == u"update" ? oldName : QString()}};
    DeviceCommandTransport& t = m_transport;
    Outcome<> http = DeviceCommandTransport::notConnected();
    if (preferHttp) {
        if (!t.isPrimaryControlAvailable()) {
            libraryEditLog(kLibraryEditTag + QStringLiteral("主控制面不可用，无法发送歌单更新指令"));
        } else {
            http = ApiOutcome::done(co_await t.clients().playback->updatePlaylist(name, playlistId, operation, oldName));
            if (http) {
                libraryEditLog(kLibraryEditHttpRoadTag + QStringLiteral("歌单更新指令发送成功: operate=") + operation +
                               QStringLiteral(" playlistId=") + playlistId + QStringLiteral(" name=") + name);
                co_return Outcome<>::success();
            }
            libraryEditLog(kLibraryEditHttpRoadTag + QStringLiteral("歌单更新指令发送失败，准备检查WebSocket兜底"));
        }
    }
    if (!http && !t.isWebSocketConnected()) co_return http;
    co_return t.sendFrame(frame, QStringLiteral("歌单更新指令"));
}

// ---- library edits ---------------------------------------------------------------------------

bool LibraryEditCommands::isExpectedDevice(const std::optional<QString>& expectedSn) const {
    // With no current device the answer is false, so callers treat a vanished device like a
    // switched one.
    const auto device = m_transport.session().currentDevice();
    // Serials are compared normalised: "aa-bb" and "AA_BB" are one player.
    return device && DeviceIdentityPolicy::serialsMatch(expectedSn, device->sn);
}

// Checks run from cheap to costly: expected serial, connection, then capabilities. Without an
// expected serial the caller accepts whichever device is current, and both serial checks are
// skipped.
QCoro::Task<LocalLibraryActionResult> LibraryEditCommands::removeLocalLibrarySong(MusicModel song,
                                                                                  std::optional<QString> expectedSn,
                                                                                  QString clientCommandId,
                                                                                  bool confirmContainerDeletion,
                                                                                  bool deletePhysicalFile) {
    QPointer<LibraryEditCommands> self(this);
    if (expectedSn && !isExpectedDevice(expectedSn)) co_return refusedLibraryAction(QStringLiteral("device_switched"), clientCommandId);
    if (!m_transport.isPrimaryControlAvailable())
        co_return refusedLibraryAction(QStringLiteral("device_not_connected"), clientCommandId);
    const auto probe = co_await m_transport.session().resolveServiceCapabilities(false);
    if (!self) co_return refusedLibraryAction(QStringLiteral("device_switched"), clientCommandId);
    // The status and the presence of capabilities are tested first, since the later dereference
    // relies on them.
    if (probe.status != ServiceCapabilitiesProbeStatus::available || !probe.capabilities ||
        !probe.capabilities->supportsHttpLocalLibraryRemoveV1())
        co_return refusedLibraryAction(QStringLiteral("unsupported"), clientCommandId);
    // Deleting the file itself needs a capability of its own. Without it the whole request is
    // refused, rather than reduced to removing the library entry.
    if (deletePhysicalFile && !probe.capabilities->supportsHttpLocalLibraryDeleteFileV1())
        co_return refusedLibraryAction(QStringLiteral("unsupported_file_delete"), clientCommandId);
    // The probe may have suspended for a while, and the player may have changed meanwhile. Without
    // this second look, the removal could reach a different device than the one the user chose.
    if (expectedSn && (!m_transport.isPrimaryControlAvailable() || !isExpectedDevice(expectedSn)))
        co_return refusedLibraryAction(QStringLiteral("device_switched"), clientCommandId);
    co_return co_await m_transport.clients().libraryActions->removeLocalLibrarySong(song, clientCommandId,
                                                                                    confirmContainerDeletion, deletePhysicalFile);
}

// Unlike removal, this is always tied to one device: when the caller names no serial, the current
// device's serial is pinned at the start.
QCoro::Task<LocalLibraryActionResult> LibraryEditCommands::playLocalLibrarySongNext(MusicModel song,
                                                                                    std::optional<QString> expectedSn) {
    QPointer<LibraryEditCommands> self(this);
    const auto device = m_transport.session().currentDevice();
    const std::optional<QString> expected = expectedSn ? expectedSn : (device ? device->sn : std::nullopt);
    // A missing or blank serial cannot be compared after the probe, so it is refused at once.
    if (!expected || expected->trimmed().isEmpty() || !isExpectedDevice(expected))
        co_return refusedLibraryAction(QStringLiteral("device_switched"));
    if (!m_transport.isPrimaryControlAvailable()) co_return refusedLibraryAction(QStringLiteral("device_not_connected"));
    const auto probe = co_await m_transport.session().resolveServiceCapabilities(false);
    if (!self) co_return refusedLibraryAction(QStringLiteral("device_switched"));
    if (probe.status != ServiceCapabilitiesProbeStatus::available || !probe.capabilities ||
        !probe.capabilities->supportsHttpLocalLibraryPlayNextV1())
        co_return refusedLibraryAction(QStringLiteral("unsupported"));
    // Repeats the opening checks against the pinned serial. Losing the connection during the probe
    // is also reported as device_switched here, while before the probe it is device_not_connected.
    if (!m_transport.isPrimaryControlAvailable() || !isExpectedDevice(expected))
        co_return refusedLibraryAction(QStringLiteral("device_switched"));
    co_return co_await m_transport.clients().libraryActions->playLocalLibrarySongNext(song);
}

// Answers from the capabilities the session already holds, without asking the device. Nothing
// known yet means false.
bool LibraryEditCommands::supportsLocalLibraryActions() const {
    const auto caps = m_transport.session().serviceCapabilities();
    return caps && caps->supportsHttpLocalLibraryActionsV1();
}

// Suited to deciding what to offer, not to authorising an edit: editSongInformation confirms the
// capability again before it sends.
bool LibraryEditCommands::supportsEditSongInformation() const {
    const auto caps = m_transport.session().serviceCapabilities();
    return caps && caps->supportsHttpEditSongInformationV1();
}

// HTTP only, and only after the player confirms support. The checks run in order: connection,
// capability, then path, each with its own outcome.
QCoro::Task<Outcome<>> LibraryEditCommands::editSongInformation(QString album, QString artist, QString musicStyle,
                                                           QString songPath, QString title, int trackId) {
    QPointer<LibraryEditCommands> self(this);
    if (!m_transport.isPrimaryControlAvailable()) {
        libraryEditLog(kLibraryEditTag + QStringLiteral("主控制面不可用，无法编辑歌曲信息"));
        co_return DeviceCommandTransport::notConnected();
    }
    // Freshly confirmed only: a failed probe gives no edit even when older capabilities declared it.
    const auto probe = co_await m_transport.session().resolveServiceCapabilities(true);
    // Tested before m_transport is used again, because the probe may outlast this object.
    if (!self) co_return DeviceCommandTransport::superseded();
    if (probe.status != ServiceCapabilitiesProbeStatus::available || !probe.capabilities ||
        !probe.capabilities->supportsHttpEditSongInformationV1()) {
        libraryEditLog(kLibraryEditTag + QStringLiteral("当前设备播放器未确认支持编辑歌曲信息"));
        co_return DeviceCommandTransport::unsupported();
    }
    const QString stripped = LocalTrackPathUtils::stripTrackSuffix(songPath);
    // Trimming serves the test alone: a path of blanks is refused, but a valid path is sent with
    // its spaces intact.
    if (stripped.trimmed().isEmpty()) {
        libraryEditLog(kLibraryEditTag + QStringLiteral("歌曲路径为空，无法编辑歌曲信息"));
        co_return DeviceCommandTransport::invalidTarget();
    }
    // The argument order differs from this method's own: path, title, artist, album, style. The
    // neighbouring strings share one type, so a swap would compile and write the wrong tags.
    co_return ApiOutcome::done(co_await m_transport.clients().playback->editSongInformation(stripped, title, artist, album,
                                                                                          musicStyle, trackId));
}
#include "moc_library_edit_commands.cpp"
