/*
 * Takes one text frame from the device and turns it into changes of the shared playback state.
 * handle() is the outer guard, dispatch() classifies the text once and branches on the kind, and
 * the actual writing is left to the rules object, a service's hooks, a frame handler or
 * handlePlayPauseReport(). The flag httpNowPlayingV2Enabled closes the play/pause and both
 * metadata branches, while play mode and service frames pass whatever its value.
 */
#include "domain/playback/music_realtime_intake.h"
#include "core/log/log_categories.h"
#include "domain/playback/device_player_frame_handler.h"
#include "domain/playback/music_frame_classifier.h"
#include "domain/playback/playback_rules.h"
#include "domain/playback/streaming_app_frame_handler.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <exception>

namespace {
QString intakeBool(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

void MusicRealtimeIntake::handle(const QString& text) {
    // A slot of the WebSocket broadcast: nothing may escape it.
    try {
        dispatch(text);
    } catch (const std::exception& e) {
        qCWarning(lcApp).noquote() << QStringLiteral("[MusicProvider] 解析第三方音乐信息失败: ") + QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(lcApp).noquote() << QStringLiteral("[MusicProvider] 解析第三方音乐信息失败: unknown");
    }
}

void MusicRealtimeIntake::dispatch(const QString& text) {
    const MusicFrame frame = MusicFrameClassifier::classify(text, m_rules.hooks());
    PlaybackState& a = m_rules.state();
    switch (frame.kind) {
    case MusicFrame::Kind::ignored:
        return;
    case MusicFrame::Kind::malformedJson:
        qCWarning(lcApp).noquote() << QStringLiteral("[MusicProvider] 解析第三方音乐信息失败: ") + frame.error;
        return;
    case MusicFrame::Kind::playMode:
        m_rules.setPlayMode(frame.playMode);
        qCDebug(lcApp).noquote() << QStringLiteral("[MusicProvider] 收到播放模式更新: %1").arg(frame.playMode);
        return;
    case MusicFrame::Kind::serviceFrame:
        // The pointer is used unchecked, so the classifier has to set `service` on each frame it
        // marks as serviceFrame.
        frame.service->applyOwnFrame(m_rules, frame);
        return;
    case MusicFrame::Kind::playPauseReport:
        handlePlayPauseReport(frame.object);
        return;
    case MusicFrame::Kind::devicePlayerMetadata:
        // While the v2 contract owns track metadata the device player's frame changes nothing.
        if (!a.contract.httpNowPlayingV2Enabled) DevicePlayerFrameHandler(m_rules).handle(frame.object);
        return;
    case MusicFrame::Kind::streamingAppMetadata:
        if (a.contract.httpNowPlayingV2Enabled) {
            qCDebug(lcApp).noquote() << "[MusicProvider] HTTP now-playing v2已接管，忽略旧WebSocket元数据";
            return;
        }
        StreamingAppFrameHandler(m_rules).handle(frame.object);
        return;
    }
}

void MusicRealtimeIntake::handlePlayPauseReport(const QJsonObject& frame) {
    PlaybackState& a = m_rules.state();
    if (a.contract.httpNowPlayingV2Enabled) {
        qCDebug(lcApp).noquote() << "[MusicProvider] HTTP now-playing v2已接管，忽略旧WebSocket播放状态";
        return;
    }
    const QJsonValue reported = frame.value(QStringLiteral("isPlaying"));
    if (!reported.isBool()) return;  // "true" as text or a number is not a report
    const bool playing = reported.toBool();
    // Only a pause can be held back; a play report skips the loop. One service that holds is
    // enough to drop the report before anything is written.
    if (!playing) {
        for (const StreamingPlaybackHooks* h : m_rules.hooks().all()) {
            if (!h->holdsPauseReport(m_rules)) continue;
            qCDebug(lcApp).noquote() << "[MusicProvider] 等待第三方应用播放确认中，忽略设备暂停态回写";
            return;
        }
    }
    if (!m_rules.canApplyDevicePlayingState(playing)) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 状态锁定中，忽略设备状态更新 (设备状态: " + intakeBool(playing) +
                                        ", 当前状态: " + intakeBool(a.track.isPlaying) + ")";
        return;
    }
    // Written even when isPlaying already agrees, since this field records that the device said so
    // itself.
    a.track.explicitPlayingState = playing;
    if (playing) m_rules.clearHandOverGuards();
    // A repeated play leaves the progress timer alone, while a repeated pause still cancels it:
    // with isPlaying already false, a timer that is running anyway is stopped.
    if (playing != a.track.isPlaying) {
        a.track.isPlaying = playing;
        if (playing) m_rules.startProgressTimer();
        else m_rules.cancelProgressTimer();
    } else if (!playing) {
        m_rules.cancelProgressTimer();
    }
}
