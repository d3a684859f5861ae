/*
 * Sorts incoming frames into signals: routeObject() goes by the "type" field and, failing that, by
 * the shape of the object, while routeText() matches fixed phrases. Both hand success and fail
 * replies to completeRequest(), which takes the matching entry out of the pending table and
 * announces the result. Some frames that fit nothing leave a bounded log line.
 */
#include "data/services/realtime/realtime_message_router.h"
#include "core/log/peer_input_log.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/log/log_redactor.h"
#include <QStringList>

namespace {
// A frame the router cannot use: the peer sets the pace, so the lines are rate-bounded.
void refusedFrameLog(const char* site, qint64 nowMs, const QString& line) {
    PeerInputLog::debug(lcRealtime, site, nowMs,
                        LogRedactor::redactSensitiveLogText(QStringLiteral("[RealtimeMessageRouter] ") + line));
}

// The reply kinds that complete a pending request.
const QStringList& replyKinds() {
    static const QStringList kinds{QStringLiteral("songAdd"), QStringLiteral("collectSong"),
                                   QStringLiteral("collectArtist"), QStringLiteral("addalbum")};
    return kinds;
}
}  // namespace

RealtimeMessageRouter::RealtimeMessageRouter(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_pendingRequests(clock) {}

void RealtimeMessageRouter::routeObject(const QJsonObject& object, const QString& frame) {
    const QString type = object.value(u"type").toString();
    const auto has = [&](const char* key) { return object.contains(QLatin1String(key)); };
    // Scan reports come with and without a type; their shape tells them apart.
    const bool scanShape = (has("scanProgress") || has("scan_progress") || has("progress")) && (has("scanPath") || has("path"));
    // An untyped {"progress":40,"path":"/music"} ends here, so it is not also tested against the
    // launch texts and app lists below.
    if (type.isEmpty() && scanShape) {
        emit scanProgressMessage(object);
        return;
    }
    if (type == u"typeSeekFastRewind") {
        // toInt() would turn an absent or textual progress into 0, a seek to the start, so only a
        // JSON number passes.
        if (object.value(u"progress").isDouble()) emit seekProgress(object.value(u"progress").toInt());
        else refusedFrameLog("[RealtimeMessageRouter] seek progress", m_clock.nowMs(), QStringLiteral("快进快退进度缺失"));
    } else if (type == u"play_progress") {
        emit realtimeProgress(object);
    } else if (type == u"search_play_state") {
        // This reply names its request by "requestId" only.
        const QString id = object.value(u"requestId").toVariant().toString().trimmed();
        if (!id.isEmpty()) emit searchPlayStateReceived(id, object);
    } else if (replyKinds().contains(type)) {
        // Without a text status the reply is ignored and its request stays pending.
        if (object.value(u"status").isString()) completeRequest(type, object, object.value(u"status").toString());
    } else if (type == u"pong") {
    } else if (type == u"scan_progress" || type == u"scan_sync_v2_event") {
        emit scanProgressMessage(object);
    } else if (type == u"returnOpticalDriveStatus" || type == u"returnSwitchToOpticalDrive") {
        emit opticalDriveMessage(type, object);
    } else {
        // These tests are independent, so one frame can raise more than one signal.
        if (scanShape) emit scanProgressMessage(object);
        if (frame.contains(QStringLiteral("streamingMedia success")) || frame.contains(QStringLiteral("streamingMedia fail")))
            emit streamingAppLaunchReply(frame);
        if (has("vsn_music_app") || has("stream_app") || has("netfile_app")) emit streamingAppsLibraryReceived(object);
    }
}

void RealtimeMessageRouter::routeText(const QString& frame) {
    for (const QString& kind : replyKinds()) {
        // A bare text reply has no body and so no request id; an empty object is passed for it.
        if (frame == kind + QStringLiteral(" success")) return completeRequest(kind, {}, QStringLiteral("success"));
        if (frame == kind + QStringLiteral(" fail")) return completeRequest(kind, {}, QStringLiteral("fail"));
    }
    if (frame.startsWith(QStringLiteral("streamingMedia "))) {
        emit streamingAppLaunchReply(frame);
        return;
    }
    if (frame == u"pong") return;
    refusedFrameLog("[RealtimeMessageRouter] unknown text", m_clock.nowMs(), QStringLiteral("未知文本消息: ") + frame.left(96));
}

void RealtimeMessageRouter::completeRequest(const QString& kind, const QJsonObject& reply, const QString& status) {
    // Another status leaves the request in the table, still waiting.
    if (status != u"success" && status != u"fail") return;
    const auto requestId = PendingRequestTable::responseRequestId(reply);
    const auto pending = m_pendingRequests.take(kind, requestId);
    if (!pending) return;
    // The id in the reply wins; without one, the id kept in the pending payload names the request.
    const QString id = requestId.value_or(pending->value(u"requestId").toString());
    const bool success = status == u"success";
    emit requestCompleted(kind, id, success, *pending);
    // A successful collectSong, collectArtist or addalbum announces changed favourites; songAdd
    // does not.
    if (success && kind != u"songAdd") emit favoriteListChanged();
}
#include "moc_realtime_message_router.cpp"
