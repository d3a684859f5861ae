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

void AppleMusicUnplayableSongs::handleFrame(const QString& text) {
    const MusicFrame frame = MusicFrameClassifier::classify(text, amUnplayableHooks());
    if (frame.kind != MusicFrame::Kind::serviceFrame || frame.object.isEmpty() ||
        frame.name != QLatin1String("appleMusicPlaybackState"))
        return;
    const QJsonObject& o = frame.object;
    // The camel-case key first; the snake-case alias when it is absent or null.
    QJsonValue id = o.value(u"songId");
    if (id.isUndefined() || id.isNull()) id = o.value(u"song_id");
    const QString songId = AppleMusicRecordReader::safeString(id).trimmed();
    if (songId.isEmpty()) return;
    const QString state = AppleMusicRecordReader::safeString(o.value(u"state")).trimmed();
    bool moved = false;
    if (state == u"unplayable" || state == u"skipped") {
        moved = !m_songs.contains(songId);
        m_songs.insert(songId);
    } else if (state == u"playing") {
        moved = m_songs.remove(songId);
    }
    if (moved) emit changed();
}
#include "moc_apple_music_unplayable_songs.cpp"
