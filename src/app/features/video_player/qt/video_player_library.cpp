// The entry points the video player plug-in resolves when a player is first
// asked for (platform/video_player_plugin), so the App library links no Qt
// Multimedia.
#include <QAudioOutput>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QUrl>

// Asked only when someone wants to know: it starts the back end.
extern "C" Q_DECL_EXPORT bool vsnVideoPlayerDecodes() {
    return !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
}

extern "C" Q_DECL_EXPORT QObject* vsnCreateVideoPlayer(const QUrl& source, QObject* videoOutput) {
    auto* player = new QMediaPlayer;
    player->setAudioOutput(new QAudioOutput(player));
    if (videoOutput) player->setVideoOutput(videoOutput);
    player->setSource(source);
    return player;
}
