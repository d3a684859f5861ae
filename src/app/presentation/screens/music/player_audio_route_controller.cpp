/*
 * Chooses the picture for the current audio output and works out the size of the slot it sits in.
 * The output name and port list come in through readAudio, run on the provider's changed signal,
 * or through the setters, and the icon getters work out their answer from them on each read. A
 * failure flag overrides the resolver: a failed load sets it, and a new output or port list clears
 * it.
 */
#include "presentation/screens/music/player_audio_route_controller.h"
#include "core/log/log_categories.h"
#include "domain/device/audio_route_icon_resolver.h"
#include "presentation/screens/music/music_screen_layout.h"

void PlayerAudioRouteController::setAudio(DeviceAudioProvider* audio) {
    if (m_audio == audio) return;
    if (m_audio) disconnect(m_audio, nullptr, this, nullptr);
    m_audio = audio;
    if (m_audio) connect(m_audio, &DeviceAudioProvider::changed, this, &PlayerAudioRouteController::readAudio);
    emit audioChanged();
    readAudio();
}

void PlayerAudioRouteController::readAudio() {
    // Clearing the provider keeps the last output and ports, so the icon stays as it was.
    if (!m_audio) return;
    const QString output = m_audio->currentAudioOutput();
    const QList<AudioPortCapability>& ports = m_audio->audio().audioOutputPorts;
    // An unchanged pair leaves before the failure flag is cleared; otherwise each provider update
    // would retry a picture that has already failed.
    if (output == m_output && ports == m_ports) return;
    m_output = output;
    m_ports = ports;
    m_assetFailed = false;
    emit outputChanged();
}

void PlayerAudioRouteController::setCurrentAudioOutput(const QString& output) {
    if (m_output == output) return;
    m_output = output;
    m_assetFailed = false;
    emit outputChanged();
}

void PlayerAudioRouteController::setPorts(const QList<AudioPortCapability>& ports) {
    m_ports = ports;
    m_assetFailed = false;
    emit outputChanged();
}

PlayerAudioRouteController::OutputIcon PlayerAudioRouteController::outputIcon() const {
    if (!m_assetFailed && AudioRouteIconResolver::outputAsset(m_output, m_ports)) return OutputIcon::Asset;
    return m_output.trimmed().isEmpty() ? OutputIcon::Empty : OutputIcon::SpeakerGlyph;
}

QString PlayerAudioRouteController::outputIconUrl() const {
    if (outputIcon() != OutputIcon::Asset) return {};
    // The dereference relies on outputIcon having answered Asset, which it does only when the
    // resolver finds an asset for these same two members.
    return QStringLiteral("qrc:/Vessany/") + *AudioRouteIconResolver::outputAsset(m_output, m_ports);
}

void PlayerAudioRouteController::outputIconFailed() {
    if (m_assetFailed) return;
    const auto asset = AudioRouteIconResolver::outputAsset(m_output, m_ports);
    if (!asset) return;
    qCWarning(lcUi).noquote() << QStringLiteral("[MusicScreen] 输出图标加载失败: ") + *asset;
    m_assetFailed = true;
    emit outputChanged();
}

void PlayerAudioRouteController::setViewWidth(double width) {
    if (qFuzzyCompare(width, m_viewWidth)) return;
    m_viewWidth = width;
    emit geometryChanged();
}

void PlayerAudioRouteController::setViewHeight(double height) {
    if (qFuzzyCompare(height, m_viewHeight)) return;
    m_viewHeight = height;
    emit geometryChanged();
}

void PlayerAudioRouteController::setTopInset(double inset) {
    // qFuzzyCompare is relative and does not work against 0, where the inset starts, so both sides
    // are shifted by 1.
    if (qFuzzyCompare(inset + 1, m_topInset + 1)) return;
    m_topInset = inset;
    emit geometryChanged();
}

double PlayerAudioRouteController::slotWidth() const {
    return MusicScreenLayout(m_viewWidth, m_viewHeight, m_topInset).gap(78);
}

double PlayerAudioRouteController::iconSize() const {
    return MusicScreenLayout(m_viewWidth, m_viewHeight, m_topInset).audioIoSectionHeight();
}
#include "moc_player_audio_route_controller.cpp"
