#include "domain/playback/music_realtime_intake.h"
#include "core/log/log_categories.h"
#include "features/apple_music/domain/apple_music_playback_staging.h"
#include "domain/playback/device_player_frame_handler.h"
#include "features/kugou_music/domain/kugou_audition_window.h"
#include "features/kugou_music/domain/kugou_hifi_hand_over.h"
#include "domain/playback/music_frame_classifier.h"
#include "domain/playback/playback_rules.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/playback/streaming_app_frame_handler.h"
#include <QJsonDocument>
#include <exception>

using R = PlaybackTextRules;

namespace {
const QString kIntakeKugouPackage = QStringLiteral("com.vessany.kugouhifi");
QString intakeBool(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString intakeCompact(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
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
    const MusicFrame frame = MusicFrameClassifier::classify(text);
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
    case MusicFrame::Kind::kugouAudition: {
        QString error;
        const QJsonObject map = KugouAuditionWindow::decodePayload(frame.auditionPayload, &error);
        if (!error.isEmpty()) qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗试听消息JSON解析失败: " + error;
        handleKugouAuditionInfo(map);
        return;
    }
    case MusicFrame::Kind::appleMusicState:
        AppleMusicPlaybackStaging(m_rules).handleStateFrame(frame.object);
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
    KugouHifiHandOver kugou(m_rules);
    if (!playing && (kugou.isAwaitingConfirmation() || kugou.isTransientPause())) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗HiFi等待播放确认中，忽略设备暂停态回写";
        return;
    }
    if (!m_rules.canApplyDevicePlayingState(playing)) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 状态锁定中，忽略设备状态更新 (设备状态: " + intakeBool(playing) +
                                        ", 当前状态: " + intakeBool(a.track.isPlaying) + ")";
        return;
    }
    a.track.explicitPlayingState = playing;
    if (playing) {
        kugou.clearPendingPlayback();
        kugou.clearTrackTransition();
    }
    if (playing != a.track.isPlaying) {
        a.track.isPlaying = playing;
        if (playing) m_rules.startProgressTimer();
        else m_rules.cancelProgressTimer();
    } else if (!playing) {
        m_rules.cancelProgressTimer();
    }
}

void MusicRealtimeIntake::handleKugouAuditionInfo(const QJsonObject& map) {
    PlaybackState& a = m_rules.state();
    ThirdPartyMusicInfo d = ThirdPartyMusicInfo::fromJson(map);
    std::optional<QString> source = R::trimmedOrNone(d.actualSource());
    for (const std::optional<QString>& next :
         {d.metadataKeySource, d.source, std::optional<QString>(map.value(QStringLiteral("sourcePlatform")).toString()),
          std::optional<QString>(map.value(QStringLiteral("packageName")).toString())}) {
        if (source) break;
        source = R::trimmedOrNone(next);
    }
    if (source.value_or(QString()) != kIntakeKugouPackage &&
        a.app.activePlaybackPackageName.value_or(QString()).trimmed() != kIntakeKugouPackage) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗试听消息来源不匹配，忽略: " + intakeCompact(map);
        return;
    }
    const auto& current = a.app.thirdPartyMusicInfo;
    if (current && !R::isBlank(current->title) && !R::isBlank(d.title) && *current->title != *d.title) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗试听消息与当前歌曲不一致，忽略: " + *d.title + " != " + *current->title;
        return;
    }
    if (R::isBlank(d.metadataKeySource))
        d.metadataKeySource = current && !R::isBlank(current->metadataKeySource) ? current->metadataKeySource
                                                                                  : std::optional<QString>(kIntakeKugouPackage);
    if (R::isBlank(d.source))
        d.source = current && !R::isBlank(current->source) ? current->source : std::optional<QString>(kIntakeKugouPackage);
    if (!d.isAudition && !d.trialBeginMs && !d.trialEndMs) {
        qCDebug(lcApp).noquote() << "[MusicProvider] 酷狗试听消息没有试听字段，忽略: " + intakeCompact(map);
        return;
    }
    a.app.thirdPartyMusicInfo = KugouHifiHandOver(m_rules).merge(d, current, d.metadataKeySource);
    a.identity.lastThirdPartyPackageName = kIntakeKugouPackage;
}
