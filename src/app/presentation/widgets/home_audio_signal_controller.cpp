/*
 * Derives one line of text and an icon from a bound MusicProvider. The texts are not cached: each
 * getter reads the provider's state afresh, and one changed signal, relayed from three provider
 * signals, makes bindings read them again.
 */
#include "presentation/widgets/home_audio_signal_controller.h"
#include "domain/playback/home_audio_signal.h"
#include "domain/playback/playback_quality_icon.h"

void HomeAudioSignalController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    // Drops the old provider's connections, so a replaced provider cannot go on firing changed
    // here.
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) {
        connect(m_music, &MusicProvider::trackChanged, this, &HomeAudioSignalController::changed);
        connect(m_music, &MusicProvider::appTrackChanged, this, &HomeAudioSignalController::changed);
        connect(m_music, &MusicProvider::outputAudioChanged, this, &HomeAudioSignalController::changed);
    }
    emit changed();
}

void HomeAudioSignalController::setPlaceholder(const QString& text) {
    if (m_placeholder == text) return;
    m_placeholder = text;
    emit changed();
}

bool HomeAudioSignalController::hasTrack() const {
    return m_music && (m_music->state().track.currentMusic || m_music->state().app.thirdPartyMusicInfo);
}

QString HomeAudioSignalController::label() const {
    if (!m_music) return m_placeholder;
    const auto& track = m_music->state().track.currentMusic;
    const double rate = HomeAudioSignal::effectiveRate(m_music->outputSampleRate(), track);
    // An engaged dsd decides the wording: its text replaces the sample rate and the "kHz" unit is
    // left out, giving "DSD64" rather than "44.1kHz".
    const auto dsd = HomeAudioSignal::dsdRate(rate);
    return HomeAudioSignal::label(hasTrack(), HomeAudioSignal::format(dsd.has_value(), track, m_music->outputFormat()),
                                  dsd.value_or(HomeAudioSignal::sampleRate(rate)),
                                  dsd ? QString() : QStringLiteral("kHz"), m_placeholder);
}

QString HomeAudioSignalController::qualityIcon() const {
    if (!m_music || !hasTrack()) return {};
    const auto& track = m_music->state().track.currentMusic;
    const auto& streaming = m_music->state().app.thirdPartyMusicInfo;
    // Past the hasTrack() check at least one of the two infos is set; the other goes in as null.
    // The pointers refer into the provider's own state.
    return playbackQualityIcon(m_music->playbackHooks(), m_music->reads().isAirPlaySource(), track ? &*track : nullptr,
                               streaming ? &*streaming : nullptr, m_music->outputSampleRate());
}
#include "moc_home_audio_signal_controller.cpp"
