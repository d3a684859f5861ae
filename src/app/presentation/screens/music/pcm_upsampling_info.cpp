/*
 * Keeps a copy of the audio processing state from the provider's contract and formats it into
 * labels when they are read. The copy is taken when a provider is set and renewed through
 * setProcessing on each contractChanged.
 */
#include "presentation/screens/music/pcm_upsampling_info.h"
#include "providers/music_provider.h"

void PcmUpsamplingInfo::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) {
        connect(m_music, &MusicProvider::contractChanged, this, [this] { setProcessing(m_music->state().contract.audioProcessing); });
        // Assigned directly rather than through setProcessing, so that one changed() covers both
        // the new provider and its state.
        m_processing = m_music->state().contract.audioProcessing;
    }
    emit changed();
}

void PcmUpsamplingInfo::setProcessing(std::optional<AudioProcessingState> processing) {
    if (m_processing == processing) return;
    m_processing = std::move(processing);
    emit changed();
}

QString PcmUpsamplingInfo::formatRate(qint64 hz) {
    const double khz = hz / 1000.0;
    const bool whole = hz % 1000 == 0;
    return QString::number(khz, 'f', whole ? 0 : 1) + QStringLiteral(" kHz");
}

QString PcmUpsamplingInfo::conversionLabel() const {
    if (!m_processing) return {};
    // The device converts PCM with a one-bit modulator, whatever its DSD rate.
    if (dsd()) return QStringLiteral("1-bit SDM");
    // A missing factor counts as 1 and reads "1× SRC"; outputLabel likewise falls back to the
    // source rate.
    return QString::number(m_processing->factor.value_or(1)) + QStringLiteral("× SRC");
}

QString PcmUpsamplingInfo::outputLabel() const {
    if (!m_processing) return {};
    if (dsd()) return QStringLiteral("DSD128");
    return formatRate(m_processing->outputSampleRateHz.value_or(m_processing->sourceSampleRateHz));
}
#include "moc_pcm_upsampling_info.cpp"
