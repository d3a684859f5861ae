// The streaming services' table: the one place that lists which services this
// build has. A service's folder under features/ supplies its StreamingService
// and the keys of its settings; its lines here register them. Everything else
// reaches a service through the registry.
#include "my_app_members.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_service.h"
#include "data/services/lyrics/lyric_service.h"
#include "data/services/preferences/secure_credential_store.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "data/services/session/device_session.h"
#include "data/services/streaming/streaming_artwork_rules.h"
#include "data/services/streaming/streaming_playback_marks.h"
#include "data/services/streaming/streaming_root_links.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/apple_music/data/apple_music_settings.h"
#include "features/kugou_music/data/kugou_music_lyric_retry.h"
#include "features/kugou_music/data/kugou_music_package.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "features/apple_music/apple_music_service.h"
#include "data/services/streaming/streaming_playback_staging.h"
#include "features/netease_music/netease_music_service.h"
#include "features/qq_music/qq_music_service.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "providers/music_provider.h"

namespace {

// Apple Music's hub hand-overs on the playback state; the provider is built after the services.
class RootPlaybackStaging final : public StreamingPlaybackStaging {
public:
    explicit RootPlaybackStaging(const std::unique_ptr<MusicProvider>& music) : m_music(music) {}
    void stage(const MusicModel& song, const QString& songId, const QString& requestId) override {
        if (m_music) m_music->apply([&](PlaybackRules& r) { r.stageStreamingPlayback(song, songId, requestId); });
    }
    void deferFailure(const QString& songId, const QString& message, const QString& requestId) override {
        if (m_music) m_music->apply([&](PlaybackRules& r) { r.deferStagedPlaybackFailure(songId, message, requestId); });
    }

private:
    const std::unique_ptr<MusicProvider>& m_music;
};
}  // namespace

void MyApp::Members::registerStreamingServices() {
    // Each offers only what is built so far; the rest answers "not available".
    m_secureCredentials = std::make_unique<SecureCredentialStore>(QStringLiteral("VessanyHome"));
    m_streamingStaging = std::make_unique<RootPlaybackStaging>(m_musicProvider);
    const StreamingRootLinks links{*m_api,
                                   m_clock,
                                   *m_streamingServiceSettings,
                                   *m_preferenceStore,
                                   *m_secureCredentials,
                                   *m_deviceSession,
                                   *m_streamingStaging};
    m_streamingServices->add(std::make_unique<KugouMusicService>(links));
    m_streamingServices->add(std::make_unique<AppleMusicService>(links));
    m_streamingServices->add(std::make_unique<NeteaseMusicService>(links));
    m_streamingServices->add(std::make_unique<QqMusicService>(links));
    // Other music sent to the player ends a pending Kugou play quietly.
    if (auto* kugou = m_streamingServices->service<KugouMusicService>())
        QObject::connect(m_commandTransport.get(), &DeviceCommandTransport::pendingStreamingPlaybackInvalidated,
                         kugou->deviceControl(), &KugouMusicDeviceControlService::invalidatePendingPlayback);
    StreamingServiceSettings& settings = *m_streamingServiceSettings;
    settings.declare(NeteaseMusicSettings::keys());
    settings.declare(KugouMusicSettings::keys());
    settings.declare(AppleMusicSettings::keys());
    // The cover rules read the image CDN and web origin from here too.
    if (auto* netease = m_streamingServices->service<NeteaseMusicService>())
        netease->useArtworkSettings(
            {settings.value(NeteaseMusicSettings::kImageDomain), settings.value(NeteaseMusicSettings::kWebOrigin)});
    m_artworkRules = std::make_unique<StreamingArtworkRules>(*m_streamingServices);
    ArtworkUrlUtils::setServiceRules(m_artworkRules.get());
    // Kugou's app resumes its own session when a play names no song.
    m_commandTransport->setSessionResumingPackages({KugouMusicPackage::kName});
    // A Kugou track the player found no lyrics for is asked once more by its external path.
    m_lyrics->addRetryRule(KugouMusicLyricRetry::rule());
}

void MyApp::Members::connectStreamingPlayback() {
    // QQ Music's rows read the player's song from the music state; its sheets toast in the window.
    if (auto* qq = m_streamingServices->service<QqMusicService>()) {
        qq->useNowPlaying(*m_musicProvider);
        qq->useToasts(*m_toasts);
        // Its preparing mark ends on its own clock (the player's report, a refusal, 30 s): lists of
        // its songs outside its own pages (the search results) draw it again then.
        // A hub card's or a search hit's play the player never starts is said in the window.
        if (StreamingPlayFeedback* feedback = qq->playFeedback()) {
            QObject::connect(feedback, &StreamingPlayFeedback::changed, &m_streamingServices->playbackMarks(),
                             &StreamingPlaybackMarks::announce);
            feedback->sayIn(*m_toasts, *m_localeProvider);
        }
    }
    // A NetEase song sent to the player stops "preparing" once the player reports it.
    if (auto* netease = m_streamingServices->service<NeteaseMusicService>()) {
        netease->useNowPlaying(*m_musicProvider);
        if (StreamingPlayFeedback* feedback = netease->playbackFeedback()) feedback->sayIn(*m_toasts, *m_localeProvider);
    }
}
