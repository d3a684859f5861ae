#include "features/apple_music/application/apple_music_tile_playback.h"
#include "data/services/realtime/web_socket_service.h"
#include "domain/playback/music_frame_classifier.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "features/apple_music/data/apple_music_records.h"

namespace {
// The classifier knows a service frame by its hooks; these tiles read Apple Music's alone.
const StreamingPlaybackHookSet& amTileHooks() {
    static const AppleMusicPlaybackHooks hooks;
    static const StreamingPlaybackHookSet set = [] {
        StreamingPlaybackHookSet s;
        s.add(&hooks);
        return s;
    }();
    return set;
}

// The camel-case key first; the snake-case alias when it is absent or null.
QString amTileValue(const QJsonObject& o, const char* camel, const char* snake) {
    QJsonValue v = o.value(QLatin1String(camel));
    if (v.isUndefined() || v.isNull()) v = o.value(QLatin1String(snake));
    return AppleMusicRecordReader::safeString(v).trimmed();
}
}  // namespace

AppleMusicTilePlayback::AppleMusicTilePlayback(WebSocketService* socket, QObject* parent) : QObject(parent) {
    if (socket) connect(socket, &WebSocketService::messageReceived, this, &AppleMusicTilePlayback::handleFrame);
}

AppleMusicTilePlayback::~AppleMusicTilePlayback() = default;

bool AppleMusicTilePlayback::shouldAccept(const QString& requestId, const QString& songId, const QString& state) const {
    static const QSet<QString> always{u"preparing"_qs,      u"playing"_qs,       u"unplayable"_qs, u"skipped"_qs,
                                      u"playback_error"_qs, u"network_error"_qs, u"stopped"_qs};
    if (always.contains(state) || requestId.isEmpty() || m_activeRequestId.isEmpty() || requestId == m_activeRequestId)
        return true;
    if (songId.isEmpty()) return false;
    return songId == m_playingSongId || songId == m_preparingSongId;
}

void AppleMusicTilePlayback::handleFrame(const QString& text) {
    const MusicFrame frame = MusicFrameClassifier::classify(text, amTileHooks());
    if (frame.kind != MusicFrame::Kind::serviceFrame || frame.object.isEmpty() ||
        frame.name != QLatin1String("appleMusicPlaybackState"))
        return;
    const QJsonObject& o = frame.object;
    const QString state = AppleMusicRecordReader::safeString(o.value(u"state")).trimmed();
    const QString requestId = amTileValue(o, "requestId", "request_id");
    const QString songId = amTileValue(o, "songId", "song_id");
    const QString nextSongId = amTileValue(o, "nextSongId", "next_song_id");
    if (!shouldAccept(requestId, songId, state)) return;
    if (state == u"preparing") {
        m_activeRequestId = requestId;
        m_preparingSongId = songId;
        if (m_playingSongId == songId) m_playingSongId.clear();
    } else if (state == u"playing") {
        m_activeRequestId = requestId;
        m_preparingSongId.clear();
        m_playingSongId = songId;
        if (!songId.isEmpty()) m_unplayable.remove(songId);
    } else if (state == u"unplayable" || state == u"skipped") {
        if (!songId.isEmpty()) m_unplayable.insert(songId);
        if (m_preparingSongId == songId) m_preparingSongId.clear();
        if (m_playingSongId == songId) m_playingSongId.clear();
        if (!nextSongId.isEmpty()) m_preparingSongId = nextSongId;
    } else if (state == u"failed" || state == u"playback_error" || state == u"network_error") {
        if (songId.isEmpty() || m_preparingSongId == songId) m_preparingSongId.clear();
        if (m_playingSongId == songId) m_playingSongId.clear();
    } else if (state == u"stopped") {
        m_activeRequestId.clear();
        m_preparingSongId.clear();
        m_playingSongId.clear();
    } else {
        return;
    }
    emit changed();
}

bool AppleMusicTilePlayback::isPreparing(const QString& songId) const {
    const QString id = songId.trimmed();
    return !id.isEmpty() && id == m_preparingSongId;
}

bool AppleMusicTilePlayback::isPlaying(const QString& songId) const {
    const QString id = songId.trimmed();
    return !id.isEmpty() && id == m_playingSongId;
}

bool AppleMusicTilePlayback::isRuntimeUnplayable(const QString& songId) const {
    return m_unplayable.contains(songId.trimmed());
}

AppleMusicVisualPlaybackState AppleMusicTilePlayback::resolveVisualState(const QString& songId,
                                                                         bool catalogUnplayable) const {
    if (songId.trimmed().isEmpty()) return AppleMusicVisualPlaybackState::idle;
    if (catalogUnplayable || isRuntimeUnplayable(songId)) return AppleMusicVisualPlaybackState::unplayable;
    if (isPlaying(songId)) return AppleMusicVisualPlaybackState::playing;
    if (isPreparing(songId)) return AppleMusicVisualPlaybackState::preparing;
    return AppleMusicVisualPlaybackState::idle;
}
#include "moc_apple_music_tile_playback.cpp"
