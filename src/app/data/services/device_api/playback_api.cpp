// Capability probes, the music command endpoint, playback commands and search play.
#include "data/services/device_api/playback_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_outcome.h"
#include "core/json/ordered_json.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/playback/managed_music_source_policy.h"
#include <QJsonDocument>
#include <cmath>
#include "core/log/log_categories.h"

namespace {

// Turns playback, collection, playlist and scan operations into HTTP requests to the device and
// judges the replies. Most methods only fill a StrictUrlQuery and hand it to
// sendMusicCommandResult, which adds the action and request ids, picks the address, sends, and
// sorts the outcome into a MusicCommandResult. sendMusicCommand wraps that and uses commandOutcome
// to give callers a plain ApiResult. Reading the play mode, playing a context and playing a search
// hit build their own requests, because their paths, bodies or success rules differ. The
// coroutines take their arguments by value, so these stay valid across suspensions.
constexpr auto kApiServicePlaybackTag = "[ApiService] ";

// Fallback text for a refusal in which the device gave no usable message of its own.
const QString kRejectedText = QStringLiteral("设备未能执行播放，请稍后重试");
const QString kUnsupportedSearchPlay = QStringLiteral("当前设备或音乐来源不支持保留队列点播");


// Accepts a number or numeric text and drops any fraction: 2.9 gives 2, and " 3 " gives 3. Text
// such as "2.5", booleans, null and missing values give nullopt, which callers must keep apart
// from a real 0.
std::optional<qint64> wholeNumber(const QJsonValue& v) {
    if (v.isDouble() && std::isfinite(v.toDouble())) return static_cast<qint64>(std::trunc(v.toDouble()));
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

QString firstNonNullText(const QJsonObject& o, const char* a, const char* b) {
    QJsonValue v = o.value(QLatin1String(a));
    if (v.isUndefined() || v.isNull()) v = o.value(QLatin1String(b));
    if (v.isUndefined() || v.isNull()) return {};
    return ApiCallHelpers::logText(v);
}

// The second key is consulted only when the first is missing or null. An empty string or a 0 under
// the first key counts as present and wins.
QJsonValue firstNonNull(const QJsonObject& o, const char* a, const char* b) {
    QJsonValue v = o.value(QLatin1String(a));
    if (v.isUndefined() || v.isNull()) v = o.value(QLatin1String(b));
    return v;
}

// Actions whose request id doubles as the client command id.
bool carriesClientCommandId(const QString& action) {
    // The comparison is exact and case-sensitive, so an entry has to match the literal passed by
    // the sending method, including the capital in "Collecting_artists". An action not listed
    // here, such as "scan_folder", still gets its request ids but no clientCommandId.
    static const QStringList actions = {
        QStringLiteral("play"),         QStringLiteral("pause"),          QStringLiteral("next"),
        QStringLiteral("previous"),     QStringLiteral("play_music_all"), QStringLiteral("collectSong"),
        QStringLiteral("Collecting_artists"), QStringLiteral("addalbum"), QStringLiteral("add_playlist"),
        QStringLiteral("del_playlist"), QStringLiteral("edit_song_info"), QStringLiteral("play_mode"),
        QStringLiteral("music_progress")};
    return actions.contains(action);
}

void putTrackIdKeys(StrictUrlQuery& q, int trackId) {
    // Zero and negative ids mean that no track id is known, and none of the keys is sent then. A
    // positive id goes out under three spellings with the same value.
    if (trackId <= 0) return;
    const QString id = QString::number(trackId);
    q.set(QStringLiteral("track_id"), id);
    q.set(QStringLiteral("trackId"), id);
    q.set(QStringLiteral("cue_track_id"), id);
}

// Empty context fields are left out of the query. That matters for requestId and clientCommandId,
// since sendMusicCommandResult fills them in only when the key is absent.
void putContext(StrictUrlQuery& q, const PlaybackApi::PlaybackContext& c) {
    ApiService::putStringIfNotEmpty(q, QStringLiteral("metadata_key_source"), c.source);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("targetPackage"), c.targetPackage);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("controlContextId"), c.controlContextId);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("requestId"), c.requestId);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("clientCommandId"), c.clientCommandId);
}

}  // namespace

PlaybackApi::PlaybackApi(ApiService& api) : m_api(api) {}

const StreamingPlaybackHookSet& PlaybackApi::playbackHooks() const {
    // Stands in while no hook set is assigned, so callers can use the result without a null test.
    // It is static because the method returns a reference that must outlive the call.
    static const StreamingPlaybackHookSet noServices;
    return m_playbackHooks ? *m_playbackHooks : noServices;
}



// ---- the music command endpoint ---------------------------------------------------------

MusicCommandResult PlaybackApi::musicCommandRejection(const QJsonObject& reply) {
    const QJsonValue message = reply.value(QStringLiteral("message"));
    // Only a string or a number is taken as the device's message. An object, a boolean, blank text
    // or a missing field leads to the fallback text, so the user never gets an empty explanation.
    const QString text = message.isString() || message.isDouble() ? ApiCallHelpers::logText(message).trimmed() : QString();
    return MusicCommandResult::failed(MusicCommandFailure::rejected, text.isEmpty() ? kRejectedText : text);
}

// The common path of the command methods. Without expectedActualMode a success code or a truthy
// "data" is enough. With it, the device must also confirm that the requested mode is in force.
QCoro::Task<MusicCommandResult> PlaybackApi::sendMusicCommandResult(QString action, StrictUrlQuery parameters,
                                                                   std::optional<int> expectedActualMode) {
    // The target is required even when a base URL is set and the address goes unused below:
    // without a device nothing is sent and the result is notConnected.
    const auto target = m_api.resolveTargetDeviceIp();
    if (!target || target->isEmpty()) {
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + action + QStringLiteral(" 无法获取设备IP地址");
        co_return MusicCommandResult::failed(MusicCommandFailure::notConnected, QStringLiteral("请先连接设备"));
    }
    const auto local = m_api.localIp();

    StrictUrlQuery query;
    query.set(QStringLiteral("action"), action);
    if (local && !local->isEmpty()) query.set(QStringLiteral("ip"), *local);
    for (const auto& [key, value] : parameters.items()) query.set(key, value);

    // One id is chosen for all id keys: the caller's requestId, then its request_id, then a
    // generated one such as "play_1700" for action "play" at microsecond 1700. An id that is only
    // whitespace counts as none.
    QString requestId = parameters.value(QStringLiteral("requestId")).trimmed();
    if (requestId.isEmpty()) requestId = parameters.value(QStringLiteral("request_id")).trimmed();
    if (requestId.isEmpty()) requestId = action + u'_' + QString::number(m_api.nowMicros());
    // Just the absent spellings are filled in, so what the caller passed stays as it was. For
    // example, playMusicAllResult passes only request_id "r1", and requestId and clientCommandId
    // then become "r1" too.
    if (!parameters.contains(QStringLiteral("requestId"))) query.set(QStringLiteral("requestId"), requestId);
    if (!parameters.contains(QStringLiteral("request_id"))) query.set(QStringLiteral("request_id"), requestId);
    if (carriesClientCommandId(action) && !parameters.contains(QStringLiteral("clientCommandId")))
        query.set(QStringLiteral("clientCommandId"), requestId);

    ApiRequest request;
    // Without a base URL the request needs a complete address, built from the target and port
    // 5000. Otherwise the relative path leaves the host to the service.
    request.path = m_api.baseUrl().trimmed().isEmpty()
                       ? QStringLiteral("http://") + *target + QStringLiteral(":5000/music/command")
                       : QStringLiteral("/music/command");
    request.query = query;
    const ApiReply reply = co_await m_api.send(request);

    if (!reply.ok()) {
        // The order of these tests decides the category. Errors that are not transport errors mean
        // an unusable reply, a transport error that carries a reply is treated as the device's
        // refusal, and only then are timeout and connection trouble told apart.
        if (!reply.error.isTransport()) {
            qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + action + QStringLiteral(" 失败: ") + reply.error.toString();
            co_return MusicCommandResult::failed(MusicCommandFailure::invalidResponse,
                                                 QStringLiteral("设备操作失败，请稍后重试"));
        }
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + action + QStringLiteral(" 请求失败: ") + reply.error.kindName();
        if (reply.error.hasReply()) {
            // The error's body is wrapped in a reply again so that it goes through the same JSON
            // parsing as a normal answer. If it cannot be normalized, an empty object takes its
            // place and the rejection uses the fallback text.
            const QJsonObject body =
                ApiService::normalizeMapResponse(ApiReply{reply.status, reply.error.body}.json(), action).value_or(QJsonObject());
            co_return musicCommandRejection(body);
        }
        if (reply.error.isTimeout())
            co_return MusicCommandResult::failed(MusicCommandFailure::timeout, QStringLiteral("设备响应超时，请稍后重试"));
        co_return MusicCommandResult::failed(MusicCommandFailure::connection,
                                             QStringLiteral("无法连接设备，请检查网络后重试"));
    }

    const auto body = ApiService::normalizeMapResponse(reply.json(), action);
    if (!body)
        co_return MusicCommandResult::failed(MusicCommandFailure::invalidResponse,
                                             QStringLiteral("设备返回的操作结果无效，请稍后重试"));
    const bool codePasses = ApiService::isSuccessfulCommandResponse(*body);
    if (!expectedActualMode) {
        // Either sign is sufficient here, so a reply whose code does not pass still succeeds when
        // its "data" is truthy.
        if (codePasses || ApiService::isTruthyDataFlag(body->value(QStringLiteral("data")))) co_return MusicCommandResult::ok();
        co_return musicCommandRejection(*body);
    }
    const QJsonValue applied = body->value(QStringLiteral("applied"));
    const auto actual = wholeNumber(body->value(QStringLiteral("actualMode")));
    // All conditions must hold together. With mode 2 requested, a passing code, a truthy "applied"
    // and actualMode 2 or "2" succeed, while actualMode 1 or a missing one is a rejection despite
    // the passing code.
    if (codePasses && ApiService::isTruthyDataFlag(applied) && actual && *actual == *expectedActualMode)
        co_return MusicCommandResult::ok();
    qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + action + QStringLiteral(" 设备实际状态校验失败: requested=%1, actual=%2, applied=%3, code=%4, reason=%5")
                                              .arg(*expectedActualMode)
                                              .arg(actual ? QString::number(*actual) : QStringLiteral("null"),
                                                   ApiCallHelpers::logText(applied), ApiCallHelpers::logText(body->value(QStringLiteral("code"))),
                                                   ApiCallHelpers::logText(body->value(QStringLiteral("reason"))));
    co_return musicCommandRejection(*body);
}

// Translates the command failure into the error kinds used by the other API calls and keeps the
// message. A failed result without a stated reason counts as rejected and so becomes Other.
ApiResult<void> PlaybackApi::commandOutcome(const MusicCommandResult& result) {
    if (result.success) return ApiResult<void>::success();
    ApiError::Kind kind = ApiError::Kind::Other;
    switch (result.failure.value_or(MusicCommandFailure::rejected)) {
    case MusicCommandFailure::notConnected: kind = ApiError::Kind::EndpointUnavailable; break;
    case MusicCommandFailure::invalidResponse: kind = ApiError::Kind::Format; break;
    case MusicCommandFailure::rejected: kind = ApiError::Kind::Other; break;
    case MusicCommandFailure::timeout: kind = ApiError::Kind::Timeout; break;
    case MusicCommandFailure::connection: kind = ApiError::Kind::Connection; break;
    }
    return ApiResult<void>::failure(ApiError::make(kind, result.message));
}

QCoro::Task<ApiResult<void>> PlaybackApi::sendMusicCommand(QString action, StrictUrlQuery parameters) {
    const MusicCommandResult result = co_await sendMusicCommandResult(std::move(action), std::move(parameters));
    co_return commandOutcome(result);
}

QCoro::Task<MusicCommandResult> PlaybackApi::playMusic(QString songPath, QString songName, QString typePlay,
                                                      int trackId, PlaybackContext context) {
    StrictUrlQuery q;
    // The path is rewritten with the help of the track id before it is sent, whereas pauseMusic
    // sends its path as given.
    ApiService::putStringIfNotEmpty(q, QStringLiteral("song_path"), LocalTrackPathUtils::buildLegacyCompatiblePlaybackPath(songPath, trackId));
    ApiService::putStringIfNotEmpty(q, QStringLiteral("song_name"), songName);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("type_play"), typePlay);
    putContext(q, context);
    putTrackIdKeys(q, trackId);
    co_return co_await sendMusicCommandResult(QStringLiteral("play"), q);
}

QCoro::Task<MusicCommandResult> PlaybackApi::pauseMusic(QString songPath, QString songName, int trackId,
                                                       PlaybackContext context) {
    StrictUrlQuery q;
    ApiService::putStringIfNotEmpty(q, QStringLiteral("song_path"), songPath);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("song_name"), songName);
    putContext(q, context);
    putTrackIdKeys(q, trackId);
    co_return co_await sendMusicCommandResult(QStringLiteral("pause"), q);
}

QCoro::Task<MusicCommandResult> PlaybackApi::nextTrack(PlaybackContext context) {
    StrictUrlQuery q;
    putContext(q, context);
    co_return co_await sendMusicCommandResult(QStringLiteral("next"), q);
}

QCoro::Task<MusicCommandResult> PlaybackApi::previousTrack(PlaybackContext context) {
    StrictUrlQuery q;
    putContext(q, context);
    co_return co_await sendMusicCommandResult(QStringLiteral("previous"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::sendMusicProgress(int percent, qint64 positionMs, QString songName,
                                                PlaybackContext context) {
    StrictUrlQuery q;
    // The percentage is clamped, so 130 is sent as 100 and -5 as 0.
    q.set(QStringLiteral("song_progress"), QString::number(qBound(0, percent, 100)));
    // A negative position means unknown and omits the key. Position 0 is a real value, the start
    // of the track, and is sent.
    if (positionMs >= 0) q.set(QStringLiteral("position_ms"), QString::number(positionMs));
    ApiService::putStringIfNotEmpty(q, QStringLiteral("song_name"), songName);
    putContext(q, context);
    co_return co_await sendMusicCommand(QStringLiteral("music_progress"), q);
}

// Chooses among three forms of the command by what is known. A target package with a context id
// gets the form whose result is verified, a source recognized as a managed package gets the bare
// mode, and any other non-empty source is named in the query.
QCoro::Task<ApiResult<void>> PlaybackApi::setPlayMode(QString controlContextId, int mode, QString source, QString targetPackage) {
    StrictUrlQuery q;
    // The mode number travels under "song_collect", the same key that collectSong uses for its 1
    // or 0 flag. The action tells the two uses apart.
    q.set(QStringLiteral("song_collect"), QString::number(mode));
    const QString target = targetPackage.trimmed();
    const QString contextId = controlContextId.trimmed();
    const QString src = source.trimmed();
    // Both values are needed. A target without a context id, or the reverse, falls through to the
    // forms below, which go by the source alone.
    if (!target.isEmpty() && !contextId.isEmpty()) {
        q.set(QStringLiteral("targetPackage"), target);
        q.set(QStringLiteral("controlContextId"), contextId);
        q.set(QStringLiteral("sourcePlatform"), target);
        q.set(QStringLiteral("metadata_key_source"), target);
        q.set(QStringLiteral("packageName"), target);
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + QStringLiteral("自有适配应用播放模式使用HTTP v2控制上下文: source=") + src +
                                  QStringLiteral(", target=") + target + QStringLiteral(", mode=") +
                                  QString::number(mode);
        // Passing the mode as the expected value makes this the one command that fails when the
        // device reports a different mode than the one asked for. The forms below accept an
        // ordinary success reply.
        const MusicCommandResult r = co_await sendMusicCommandResult(QStringLiteral("play_mode"), q, mode);
        co_return commandOutcome(r);
    }
    if (!ManagedMusicSourcePolicy::packageOfValue(playbackHooks(), src).isEmpty()) {
        // The player's own streaming apps take the bare mode without a control context.
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + QStringLiteral("自有适配应用播放模式使用兼容标量协议: source=") + src +
                                  QStringLiteral(", mode=") + QString::number(mode);
    } else if (!src.isEmpty()) {
        q.set(QStringLiteral("sourcePlatform"), src);
        q.set(QStringLiteral("metadata_key_source"), src);
        q.set(QStringLiteral("packageName"), src);
    }
    co_return co_await sendMusicCommand(QStringLiteral("play_mode"), q);
}

// Returns the detailed result with its failure category, while playMusicAll gives the same command
// as a plain ApiResult. The list type and value are sent even when empty, the other text fields
// only when filled.
QCoro::Task<MusicCommandResult> PlaybackApi::playMusicAllResult(PlayAllRequest r) {
    StrictUrlQuery q;
    q.set(QStringLiteral("music_all_type"), r.listType);
    q.set(QStringLiteral("music_all"), r.listValue);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("music_path"), r.musicPath);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("request_id"), r.requestId);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("playback_scope"), r.playbackScope);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("playback_scope_root"), r.playbackScopeRoot);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("auto_advance_policy"), r.autoAdvancePolicy);
    putTrackIdKeys(q, r.trackId);
    co_return co_await sendMusicCommandResult(QStringLiteral("play_music_all"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::playMusicAll(PlayAllRequest request) {
    const MusicCommandResult r = co_await playMusicAllResult(std::move(request));
    co_return commandOutcome(r);
}

QCoro::Task<ApiResult<void>> PlaybackApi::collectSong(QString songName, QString songPath, bool collect, int trackId,
                                          std::optional<qint64> startOffset) {
    StrictUrlQuery q;
    q.set(QStringLiteral("song_name"), songName);
    q.set(QStringLiteral("song_path"), songPath);
    q.set(QStringLiteral("song_collect"), collect ? QStringLiteral("1") : QStringLiteral("0"));
    if (trackId > 0) q.set(QStringLiteral("trackId"), QString::number(trackId));
    // No offset and offset 0 are different requests: the first sends neither key, the second sends
    // "0". Negative offsets are raised to 0, and both spellings carry the same number.
    if (startOffset) {
        const QString offset = QString::number(qMax<qint64>(0, *startOffset));
        q.set(QStringLiteral("startOffset"), offset);
        q.set(QStringLiteral("start_offset"), offset);
    }
    co_return co_await sendMusicCommand(QStringLiteral("collectSong"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::collectAlbum(QString albumName, bool collect, QString artist) {
    StrictUrlQuery q;
    q.set(QStringLiteral("song_album_name"), albumName);
    q.set(QStringLiteral("song_album"), collect ? QStringLiteral("1") : QStringLiteral("0"));
    ApiService::putStringIfNotEmpty(q, QStringLiteral("song_artist"), artist);
    co_return co_await sendMusicCommand(QStringLiteral("addalbum"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::collectArtist(QString artistName, bool collect) {
    StrictUrlQuery q;
    q.set(QStringLiteral("song_artists"), artistName);
    q.set(QStringLiteral("song_collect"), collect ? QStringLiteral("1") : QStringLiteral("0"));
    co_return co_await sendMusicCommand(QStringLiteral("Collecting_artists"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::addMusicToCustomPlaylist(int playlistId, QString songPath, int trackId) {
    StrictUrlQuery q;
    q.set(QStringLiteral("playlistId"), QString::number(playlistId));
    // The same path is sent under two keys, so a change to its form has to reach both.
    q.set(QStringLiteral("path"), songPath);
    q.set(QStringLiteral("song_path"), songPath);
    if (trackId > 0) q.set(QStringLiteral("trackId"), QString::number(trackId));
    co_return co_await sendMusicCommand(QStringLiteral("add_playlist"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::removeMusicFromCustomPlaylist(QString songPath, int trackId) {
    StrictUrlQuery q;
    q.set(QStringLiteral("playlistId"), QStringLiteral("0"));
    q.set(QStringLiteral("path"), songPath);
    q.set(QStringLiteral("song_path"), songPath);
    if (trackId > 0) q.set(QStringLiteral("trackId"), QString::number(trackId));
    co_return co_await sendMusicCommand(QStringLiteral("del_playlist"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::updatePlaylist(QString name, QString playlistId, QString operate, QString pastName) {
    StrictUrlQuery q;
    // The four keys are set unconditionally, so an empty name or past name reaches the query as an
    // empty value instead of being dropped.
    q.set(QStringLiteral("playlist_name"), name);
    q.set(QStringLiteral("playlistId"), playlistId);
    q.set(QStringLiteral("playlist_operate"), operate);
    q.set(QStringLiteral("playlist_past"), pastName);
    co_return co_await sendMusicCommand(QStringLiteral("playlist_update"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::editSongInformation(QString songPath, QString title, QString artist, QString album,
                                                  QString style, int trackId) {
    StrictUrlQuery q;
    // The text fields are sent even when empty. A caller that changes only the title therefore has
    // to pass the other current values along with it.
    q.set(QStringLiteral("song_path"), songPath);
    q.set(QStringLiteral("song_title"), title);
    q.set(QStringLiteral("song_artist"), artist);
    q.set(QStringLiteral("album_title"), album);
    q.set(QStringLiteral("music_style"), style);
    if (trackId > 0) q.set(QStringLiteral("trackId"), QString::number(trackId));
    co_return co_await sendMusicCommand(QStringLiteral("edit_song_info"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::scanFolder(QString path) {
    StrictUrlQuery q;
    q.set(QStringLiteral("path"), path);
    co_return co_await sendMusicCommand(QStringLiteral("scan_folder"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::scanDelFolder(QString path) {
    StrictUrlQuery q;
    q.set(QStringLiteral("path"), path);
    co_return co_await sendMusicCommand(QStringLiteral("scan_del_folder"), q);
}

QCoro::Task<ApiResult<void>> PlaybackApi::launchStreamingApp(QString type, QString packageName, QString deepLinkUrl) {
    StrictUrlQuery q;
    // A blank type becomes "launcher", so the key never goes out empty. The package and link are
    // optional and are omitted when empty.
    q.set(QStringLiteral("streaming_media_type"), type.trimmed().isEmpty() ? QStringLiteral("launcher") : type.trimmed());
    ApiService::putStringIfNotEmpty(q, QStringLiteral("package_name"), packageName);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("deep_link_url"), deepLinkUrl);
    co_return co_await sendMusicCommand(QStringLiteral("streaming_media_app"), q);
}

QCoro::Task<ApiResult<int>> PlaybackApi::getPlayMode(QString deviceIp) {
    using Result = ApiResult<int>;
    // Logs and returns the same text, so the log line and the error the caller sees cannot drift
    // apart.
    const auto fail = [](ApiError::Kind kind, const QString& line) {
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + line;
        return Result::failure(ApiError::make(kind, line));
    };
    const QString ip = deviceIp.trimmed();
    ApiRequest request;
    // An explicit address takes precedence over the base URL. The relative path is used only when
    // a base URL is set and no address was given, and with neither the call fails before sending.
    if (m_api.baseUrl().trimmed().isEmpty() || !ip.isEmpty()) {
        if (ip.isEmpty()) {
            co_return fail(ApiError::Kind::EndpointUnavailable, QStringLiteral("获取播放模式失败: 缺少设备IP"));
        }
        request.path = QStringLiteral("http://") + ip + QStringLiteral(":5000/music/play_mode");
    } else {
        request.path = QStringLiteral("/music/play_mode");
    }
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + QStringLiteral("获取播放模式失败: ") + body.error.toString();
        co_return Result::failure(body.error);
    }
    if (!body->isObject()) {
        co_return fail(ApiError::Kind::Format, QStringLiteral("获取播放模式返回格式异常: ") +
                                                   ApiService::compactPreview(ApiCallHelpers::logText(*body)));
    }
    const QJsonObject o = body->toObject();
    const QJsonValue has = o.value(QStringLiteral("hasPlayMode"));
    // Only an explicit false, as a boolean or as text, means unsupported. If the field is missing,
    // the mode value itself is still examined.
    if (has == QJsonValue(false) || has == QJsonValue(QStringLiteral("false"))) {
        co_return fail(ApiError::Kind::Unsupported, QStringLiteral("设备暂未返回播放模式"));
    }
    // The keys are tried in the order playMode, play_mode, mode, and the first one that is neither
    // missing nor null is used, even if it later proves invalid.
    QJsonValue v = firstNonNull(o, "playMode", "play_mode");
    if (v.isUndefined() || v.isNull()) v = o.value(QStringLiteral("mode"));
    const auto mode = wholeNumber(v);
    // Modes 0 to 3 are accepted, so "2" gives 2 while 4 or unreadable text is a Format failure.
    // The range test comes before the narrowing to int, so the cast cannot lose digits.
    if (mode && *mode >= 0 && *mode <= 3) {
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + QStringLiteral("获取播放模式成功: ") + QString::number(*mode);
        co_return Result::success(static_cast<int>(*mode));
    }
    co_return fail(ApiError::Kind::Format, QStringLiteral("播放模式值无效: ") + ApiCallHelpers::logText(v));
}

// Posts a JSON body to its own path instead of using the command endpoint, so none of the id
// handling there applies: a blank request id is left out, not generated.
QCoro::Task<ApiResult<void>> PlaybackApi::playMusicContext(PlayContextRequest r) {
    const auto target = m_api.resolveTargetDeviceIp();
    if (!target || target->isEmpty()) {
        const QString line = QStringLiteral("play_music_context 无法获取设备IP地址");
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + line;
        co_return ApiResult<void>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, line));
    }
    // Key order matters to older firmware readers: built by hand.
    OrderedJson fields{{QStringLiteral("type"), QStringLiteral("play_music_context")}};
    if (const auto local = m_api.localIp(); local && !local->isEmpty()) fields.set(QStringLiteral("ip"), *local);
    fields.set(QStringLiteral("context_type"), r.contextType);
    fields.set(QStringLiteral("context_name"), r.contextName);
    const auto putIfSet = [&fields](const char* key, const QString& value) {
        // Blank values are skipped and others are trimmed. The lambda writes into the local fields
        // object, so the order of the calls below is also the order of the keys in the body.
        if (!value.trimmed().isEmpty()) fields.set(QLatin1String(key), value.trimmed());
    };
    putIfSet("context_id", r.contextId);
    putIfSet("target_path", r.targetPath);
    putIfSet("target_title", r.targetTitle);
    putIfSet("target_music_id", r.targetMusicId);
    fields.set(QStringLiteral("play_mode"), QStringLiteral("sequence"));
    putIfSet("request_id", r.requestId);
    if (r.trackId > 0) fields.set(QStringLiteral("track_id"), r.trackId);

    ApiRequest request;
    request.method = "POST";
    request.path = m_api.baseUrl().trimmed().isEmpty()
                       ? QStringLiteral("http://") + *target + QStringLiteral(":5000/music/context/play")
                       : QStringLiteral("/music/context/play");
    request.contentType = "application/json; charset=utf-8";
    request.body = fields.toJson();
    const ApiReply reply = co_await m_api.send(request);
    if (!reply.ok()) {
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + QStringLiteral("play_music_context 失败: ") + reply.error.toString();
        // Here the transport error is passed on unchanged, without the sorting into command
        // failures that sendMusicCommandResult does.
        co_return ApiResult<void>::failure(reply.error);
    }
    const auto body = ApiService::normalizeMapResponse(reply.json(), QStringLiteral("play_music_context"));
    if (!body)
        co_return ApiResult<void>::failure(
            ApiError::make(ApiError::Kind::Format, QStringLiteral("play_music_context: ") + kRejectedText));
    // Uses the same lenient rule as commands without an expected mode: a passing code or a truthy
    // "data" counts as success.
    if (ApiService::isSuccessfulCommandResponse(*body) || ApiService::isTruthyDataFlag(body->value(QStringLiteral("data"))))
        co_return ApiResult<void>::success();
    co_return commandOutcome(musicCommandRejection(*body));
}

// ---- search play with the queue kept ------------------------------------------------------

QCoro::Task<SearchPlayResult> PlaybackApi::playSearchSongKeepingQueue(QJsonObject item, QString operation,
                                                                     QString requestId, QString source) {
    const auto invalid = [](const ApiError& e) {
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + QStringLiteral("搜索点播失败: ") + e.toString();
        return SearchPlayResult::failure(QStringLiteral("invalid_response"), QStringLiteral("未确认播放结果，请检查设备状态"));
    };
    const QByteArray body = OrderedJson({{QStringLiteral("version"), 1},
                                         {QStringLiteral("requestId"), requestId},
                                         {QStringLiteral("source"), source},
                                         {QStringLiteral("operation"), operation},
                                         {QStringLiteral("item"), item}}).toJson();

    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/music/search/play");
    request.contentType = "application/json; charset=UTF-8";
    request.body = body;
    request.sendTimeoutMs = 8'000;
    request.receiveTimeoutMs = 15'000;
    const ApiResult<ApiReply> fenced = co_await m_api.sendFenced(request);
    // The outer result tells whether the fenced send yielded a reply at all. The reply inside
    // carries its own error state, which is tested separately below.
    if (!fenced.ok()) co_return invalid(fenced.error);
    const ApiReply& reply = *fenced;

    if (!reply.ok()) {
        if (!reply.error.isTransport()) co_return invalid(reply.error);
        const QJsonObject errorBody = ApiService::normalizeMapResponse(ApiReply{reply.status, reply.error.body}.json(),
                                                           QStringLiteral("playSearchSongKeepingQueue"))
                                          .value_or(QJsonObject());
        const int status = reply.error.status;
        // A missing route shows itself either by the HTTP status or by a message about an unknown
        // path, read from "message" or else "msg". This has to be tested before the general
        // transport failure, which would hide that the feature is absent.
        if (ApiService::isRouteMissingStatus(status) ||
            ApiService::isUnknownRequestPathMessage(firstNonNull(errorBody, "message", "msg")))
            co_return SearchPlayResult::failure(QStringLiteral("unsupported"), kUnsupportedSearchPlay);
        qCDebug(lcDeviceApi).noquote() << kApiServicePlaybackTag + QStringLiteral("搜索点播失败: ") + reply.error.toString();
        SearchPlayResult failed =
            SearchPlayResult::failure(QStringLiteral("transport_error"), QStringLiteral("未确认播放结果，请检查设备状态"));
        // Records the kind of unanswered request when the error is one, so the caller can tell it
        // from a failure the device did answer.
        if (const auto unanswered = ApiOutcome::unanswered(reply.error)) failed.unanswered = unanswered->kind;
        co_return failed;
    }
    const QJsonValue json = reply.json();
    // A non-blank string in place of a JSON structure is reported as a format error. Blank text
    // passes on and ends as an empty payload with a false envelope.
    if (json.isString() && !json.toString().trimmed().isEmpty())
        co_return invalid(ApiError::make(ApiError::Kind::Format, QStringLiteral("搜索点播响应不是JSON")));
    const QJsonObject o = json.toObject();
    const QJsonValue data = o.value(QStringLiteral("data"));
    const bool envelope = json.isObject() && ApiService::isSuccessfulCommandResponse(o);
    // An unknown path can also arrive in a reply that succeeded at HTTP level, so the message is
    // checked again here, but only when the envelope does not report success.
    if (json.isObject() && !envelope && ApiService::isUnknownRequestPathMessage(firstNonNull(o, "message", "msg")))
        co_return SearchPlayResult::failure(QStringLiteral("unsupported"), kUnsupportedSearchPlay);
    // If "data" is not an object, an empty one is passed, and the envelope flag and the request id
    // that was sent go along for fromPayload to judge the result.
    co_return SearchPlayResult::fromPayload(data.isObject() ? data.toObject() : QJsonObject(), envelope, requestId);
}
