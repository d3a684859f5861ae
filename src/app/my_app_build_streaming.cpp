// The streaming services of the table (my_app_streaming_table.h, or the one the
// root was handed), built over the root's links. A service's folder under features/ supplies its
// StreamingService and, in its profile, its settings and the hooks the root
// hands pieces to; everything else reaches a service through the registry.
#include "my_app_members.h"
#include "my_app_streaming_table.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_service.h"
#include "data/services/lyrics/lyric_service.h"
#include "data/services/preferences/secure_credential_store.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "data/services/session/device_session.h"
#include "data/services/streaming/streaming_artwork_rules.h"
#include "data/services/streaming/streaming_playback_marks.h"
#include "data/services/streaming/streaming_root_links.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_playback_staging.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "providers/music_provider.h"

namespace {

// A service's hub hand-overs staged on the playback state; the provider is built after the services.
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
    (m_servicesBuild ? m_servicesBuild : &AppStreamingServiceTable::addTo)(links, *m_streamingServices);

    // From here on, what each service declares of itself; no service is named.
    const QList<StreamingServiceProfile> profiles = m_streamingServices->profiles();
    StreamingServiceSettings& settings = *m_streamingServiceSettings;
    for (const StreamingServiceProfile& profile : profiles) settings.declare(profile.settingsKeys);
    QStringList resuming;
    for (const StreamingServiceProfile& profile : profiles) {
        if (profile.readSettings) profile.readSettings(settings);
        if (profile.otherMusicSent && profile.hookOwner)
            QObject::connect(m_commandTransport.get(), &DeviceCommandTransport::pendingStreamingPlaybackInvalidated,
                             profile.hookOwner, profile.otherMusicSent);
        if (profile.resumesOwnSession) resuming.append(profile.packageName);
        if (profile.lyricRetry) m_lyrics->addRetryRule(profile.lyricRetry);
    }
    m_commandTransport->setSessionResumingPackages(resuming);
    m_artworkRules = std::make_unique<StreamingArtworkRules>(*m_streamingServices);
    ArtworkUrlUtils::setServiceRules(m_artworkRules.get());
}

void MyApp::Members::connectStreamingPlayback() {
    for (const StreamingServiceProfile& profile : m_streamingServices->profiles()) {
        if (profile.nowPlaying) profile.nowPlaying(*m_musicProvider);
        if (profile.toasts) profile.toasts(*m_toasts);
        // A play the player never starts is said in the window.
        StreamingPlayFeedback* feedback = profile.playFeedback ? profile.playFeedback() : nullptr;
        if (!feedback) continue;
        if (profile.feedbackMarksLists)
            QObject::connect(feedback, &StreamingPlayFeedback::changed, &m_streamingServices->playbackMarks(),
                             &StreamingPlaybackMarks::announce);
        feedback->sayIn(*m_toasts, *m_localeProvider);
    }
}
