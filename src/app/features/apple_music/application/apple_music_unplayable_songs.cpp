#include "features/apple_music/application/apple_music_unplayable_songs.h"
#include "data/services/realtime/web_socket_service.h"
#include "domain/playback/music_frame_classifier.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"

namespace {
// The classifier knows a service frame by its hooks; only Apple Music's are read here.
const StreamingPlaybackHookSet& amUnplayableHooks() {
    static const AppleMusicPlaybackHooks hooks;
    static const StreamingPlaybackHookSet set = [] {
        StreamingPlaybackHookSet s;
        s.add(&hooks);
        return s;
    }();
    return set;
}
}  // namespace

AppleMusicUnplayableSongs::AppleMusicUnplayableSongs(WebSocketService* socket, QObject* parent) : QObject(parent) {
    if (socket) connect(socket, &WebSocketService::messageReceived, this, &AppleMusicUnplayableSongs::handleFrame);
}

AppleMusicUnplayableSongs::~AppleMusicUnplayableSongs() = default;

bool AppleMusicUnplayableSongs::preparing(const QString& songId) const {
    const QString id = songId.trimmed();
    return !id.isEmpty() && id == m_preparing;
}

void AppleMusicUnplayableSongs::handleFrame(const QString& text) {
    const MusicFrame frame = MusicFrameClassifier::classify(text, amUnplayableHooks());
    if (frame.kind != MusicFrame::Kind::serviceFrame || frame.object.isEmpty() ||
        frame.name != QLatin1String("appleMusicPlaybackState"))
        return;
    const QJsonObject& o = frame.object;
    // The camel-case key first; the snake-case alias when it is absent or null.
    const auto read = [&o](const char* camel, const char* snake) {
        QJsonValue v = o.value(QLatin1String(camel));
        if (v.isUndefined() || v.isNull()) v = o.value(QLatin1String(snake));
        return AppleMusicRecordReader::safeString(v).trimmed();
    };
    const QString songId = read("songId", "song_id");
    const QString requestId = read("requestId", "request_id");
    const QString next = read("nextSongId", "next_song_id");
    const QString state = AppleMusicRecordReader::safeString(o.value(u"state")).trimmed();
    const QSet<QString> songsBefore = m_songs;
    const QString preparingBefore = m_preparing;
    if (state == u"preparing") {
        m_activeRequest = requestId;
        m_preparing = songId;
        if (m_playing == songId) m_playing.clear();
    } else if (state == u"playing") {
        m_activeRequest = requestId;
        m_preparing.clear();
        m_playing = songId;
        if (!songId.isEmpty()) m_songs.remove(songId);
    } else if (state == u"unplayable" || state == u"skipped") {
        if (!songId.isEmpty()) m_songs.insert(songId);
        if (m_preparing == songId) m_preparing.clear();
        if (m_playing == songId) m_playing.clear();
        if (!next.isEmpty()) m_preparing = next;
    } else if (state == u"failed" || state == u"playback_error" || state == u"network_error") {
        // A failure of an older hand-over counts only for the song in hand.
        const bool taken = state != u"failed" || requestId.isEmpty() || m_activeRequest.isEmpty() ||
                           requestId == m_activeRequest ||
                           (!songId.isEmpty() && (songId == m_playing || songId == m_preparing));
        if (!taken) return;
        if (songId.isEmpty() || m_preparing == songId) m_preparing.clear();
        if (m_playing == songId) m_playing.clear();
    } else if (state == u"stopped") {
        m_activeRequest.clear();
        m_preparing.clear();
        m_playing.clear();
    }
    if (m_songs != songsBefore || m_preparing != preparingBefore) emit changed();
}
#include "moc_apple_music_unplayable_songs.cpp"
