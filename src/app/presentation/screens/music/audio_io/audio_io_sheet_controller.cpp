/*
 * Turns the player's reported audio state into the tiles, card and gain values that QML shows, and
 * sends the user's choices back to the player. The getters compute their answer afresh from
 * m_audio on each read, and the provider's changed signal, relayed by setAudio, tells QML to read
 * again. Port switches, status reads and gain changes run as detached tasks, while DSD mode and
 * filter are plain calls. Without a player the getters fall back to neutral values, and the
 * actions either do nothing or, for the gain, answer as not confirmed.
 */
#include "presentation/screens/music/audio_io/audio_io_sheet_controller.h"
#include "domain/device/audio_device_profile.h"
#include "core/async/detached_task.h"
#include <algorithm>

namespace {
// The names built in this file fill one half: a key for a port with a fixed label, or the raw port
// id as text.
QVariantMap nameMap(const AudioIoRules::Name& name) {
    return {{QStringLiteral("key"), name.key}, {QStringLiteral("text"), name.text}};
}
}  // namespace

void AudioIoSheetController::setAudio(DeviceAudioProvider* audio) {
    // Setting the same provider again must stop here, or changed would be connected twice and
    // emitted twice per update.
    if (m_audio == audio) return;
    // Drops the old provider's connections, so its later updates no longer make this sheet read
    // again.
    if (m_audio) disconnect(m_audio, nullptr, this, nullptr);
    m_audio = audio;
    if (m_audio) connect(m_audio, &DeviceAudioProvider::changed, this, &AudioIoSheetController::changed);
    emit changed();
}

bool AudioIoSheetController::switching() const {
    // A pending port on either side counts, so an input switch blocks the output tiles too, and
    // the other way round.
    return m_audio && (!m_audio->pendingAudioInputPort().isEmpty() || !m_audio->pendingAudioOutputPort().isEmpty());
}

std::optional<bool> AudioIoSheetController::fixedDigitalVolume() const {
    // Three answers: nullopt means not known, and showDsdHint needs a definite false, so an
    // unknown value shows no hint.
    return m_audio ? m_audio->digitalVolumeControl() : std::nullopt;
}

QList<AudioIoRules::Name> AudioIoSheetController::names(bool output) const {
    if (!m_audio) return {};
    // The order of this list is the tile order, and tapTile uses the same list to turn an index
    // back into a port.
    return AudioIoRules::names(output ? m_audio->audio().audioOutputPorts : m_audio->audio().audioInputPorts, output);
}

std::optional<AudioIoRules::Name> AudioIoSheetController::currentName(bool output) const {
    if (!m_audio) return std::nullopt;
    const auto& ports = output ? m_audio->audio().audioOutputPorts : m_audio->audio().audioInputPorts;
    // For outputs the pending port comes first, so the selection moves to the target while a
    // switch runs; inputs go by the current port.
    QString id = output ? m_audio->pendingAudioOutputPort() : QString();
    if (id.isEmpty()) id = output ? m_audio->currentAudioOutput() : m_audio->currentAudioInput();
    // The ids of the USB DAC family share one name, so this is settled before the list is searched
    // for an exact id.
    if (output && AudioIoRules::isUsbDacFamilyOutput(id)) return AudioIoRules::Name{QStringLiteral("audioPortUsbDacShort"), {}};
    for (const AudioPortCapability& p : ports)
        if (p.id == id) return AudioIoRules::displayName(p.uiType, p.id);
    // An output the player uses but does not list still gets a name, its id; an unlisted input
    // gives nullopt.
    if (output && !id.isEmpty()) return AudioIoRules::Name{{}, id};
    return std::nullopt;
}

QVariantList AudioIoSheetController::tiles(bool output) const {
    if (!m_audio) return {};
    const auto& ports = output ? m_audio->audio().audioOutputPorts : m_audio->audio().audioInputPorts;
    const auto current = currentName(output);
    const bool pending = switching();
    QVariantList out;
    for (const AudioIoRules::Name& name : names(output)) {
        // Tiles stand for names, not ports: where several ports share a name, the first one in the
        // player's list decides whether the tile is available.
        bool available = false;
        for (const AudioPortCapability& p : ports)
            if (AudioIoRules::displayName(p.uiType, p.id) == name) {
                available = p.available;
                break;
            }
        QVariantMap tile = nameMap(name);
        tile.insert(QStringLiteral("icon"),
                    AudioIoRules::iconFor(name, output, m_audio->audio().audioDeviceModel,
                                          AudioDeviceProfile::serialOfDeviceKey(m_audio->deviceKey())));
        tile.insert(QStringLiteral("available"), available);
        tile.insert(QStringLiteral("selected"), current && *current == name);
        // Unavailable wins over pending: during a switch an unavailable tile stays at 0.4 while an
        // available one drops from 1.0 to 0.55.
        tile.insert(QStringLiteral("opacity"), !available ? 0.4 : pending ? 0.55 : 1.0);
        tile.insert(QStringLiteral("tappable"), available && !pending);
        out << tile;
    }
    return out;
}

void AudioIoSheetController::refresh() {
    if (!m_audio || switching()) return;
    // The provider goes in as a parameter, not a capture: parameters are copied into the coroutine
    // frame, while captures would die with the temporary lambda at the first suspension.
    Async::startDetached(
        [](QPointer<DeviceAudioProvider> s) -> QCoro::Task<> {
            if (s) co_await s->requestAudioStatus();
        }(m_audio),
        "audio status read");
}

void AudioIoSheetController::tapTile(bool output, int index) {
    if (!m_audio || switching()) return;
    const QList<AudioIoRules::Name> list = names(output);
    // The list may have changed since QML drew the tile, so the index is checked against the
    // present one.
    if (index < 0 || index >= list.size()) return;
    const auto& ports = output ? m_audio->audio().audioOutputPorts : m_audio->audio().audioInputPorts;
    const QString id = AudioIoRules::portIdOf(ports, list.at(index));
    // No port id answers to this name: the user is told and no command is sent.
    if (id.isEmpty()) {
        emit feedback(QStringLiteral("audioPortCommandNotFoundMessage"));
        return;
    }
    Async::startDetached(switchPort(output, id), "audio port switch");
}

QCoro::Task<> AudioIoSheetController::switchPort(bool output, QString id) {
    // The sheet may be destroyed while the player answers, so `self` is tested before any member
    // is used after the await. The task runs at once up to that await, so the player tapTile
    // checked is still there when the call is made.
    QPointer<AudioIoSheetController> self(this);
    QPointer<DeviceAudioProvider> audio = m_audio;
    const bool confirmed = output ? co_await audio->updateAudioOutputPort(id) : co_await audio->updateAudioInputPort(id);
    if (self && !confirmed) emit feedback(QStringLiteral("queryDeviceSupportFailed"));
}

// Goes by the output in use, not a pending one, and by the player's list: an empty or unlisted id
// means no card. The DSD and gain getters build on this answer.
QString AudioIoSheetController::cardKind() const {
    if (!m_audio) return {};
    const QString id = m_audio->currentAudioOutput();
    bool listed = false;
    for (const AudioPortCapability& p : m_audio->audio().audioOutputPorts) listed = listed || p.id == id;
    if (!listed || id.isEmpty()) return {};
    return AudioIoRules::isAnalogOutput(id) ? QStringLiteral("analog") : QStringLiteral("digital");
}

QVariantMap AudioIoSheetController::cardTitle() const {
    if (!m_audio) return {};
    const QString id = m_audio->currentAudioOutput();
    // HDMI audio has a fixed title, whatever type the port list gives it.
    if (id == u"HDMI_AUDIO") return nameMap({QStringLiteral("audioPortHdmiAudioShort"), {}});
    for (const AudioPortCapability& p : m_audio->audio().audioOutputPorts)
        if (p.id == id) return nameMap(AudioIoRules::displayName(p.uiType, p.id));
    // An unlisted output is titled with its bare id.
    return nameMap({{}, id});
}

QVariantList AudioIoSheetController::dsdModes() const {
    if (!m_audio || cardKind() != u"digital") return {};
    // The mode marked as selected follows from the digital volume setting together with the
    // reported DSD mode, not from the latter alone.
    const auto selected = AudioIoRules::selectedDsdMode(fixedDigitalVolume(), m_audio->audio().dsdOutputMode);
    QVariantList out;
    for (const auto& mode : AudioIoRules::dsdModes(m_audio->currentAudioOutput()))
        out << QVariantMap{{QStringLiteral("label"), mode.label},
                           {QStringLiteral("number"), mode.number},
                           {QStringLiteral("selected"), selected == mode.number}};
    return out;
}

QString AudioIoSheetController::pcmSpecKey() const {
    if (cardKind() == u"analog") return QStringLiteral("maxPcmOutputSpec768");
    return AudioIoRules::isLimitedDigitalOutput(m_audio ? m_audio->currentAudioOutput() : QString())
               ? QStringLiteral("maxPcmSampleRate192")
               : QStringLiteral("maxPcmSampleRate768");
}

QString AudioIoSheetController::dsdSpecKey() const {
    // A digital card implies a player, so m_audio can be read here without a check of its own.
    if (cardKind() == u"digital" && AudioIoRules::isLimitedDigitalOutput(m_audio->currentAudioOutput()))
        return QStringLiteral("maxDop64");
    return QStringLiteral("maxDsd512");
}

int AudioIoSheetController::filterNumber() const {
    // -1 means no known filter and cannot clash with the numbers chooseFilter accepts, 0 to 7.
    return m_audio ? AudioIoRules::filterNumber(m_audio->audio().numFilter).value_or(-1) : -1;
}

void AudioIoSheetController::chooseDsdMode(int number) {
    // The mode is sent together with the output it applies to, so there is nothing to send while
    // that id is empty.
    if (!m_audio || dsdLocked() || m_audio->currentAudioOutput().isEmpty()) return;
    m_audio->updateDsdOutputMode(m_audio->currentAudioOutput(), number);
}

void AudioIoSheetController::chooseFilter(int number) {
    if (m_audio && number >= 0 && number <= 7) m_audio->updateDigitalFilterMode(number);
}

bool AudioIoSheetController::gainShown() const {
    if (!m_audio || cardKind() != u"analog") return false;
    const auto& a = m_audio->audio();
    // The player must both show and support the gain and have reported a value; support alone is
    // not enough.
    return a.outputGainVisible && a.outputGainSupported && a.outputGainDb.has_value();
}

std::optional<AudioIoRules::GainRange> AudioIoSheetController::gainRange() const {
    if (!m_audio) return std::nullopt;
    const auto& a = m_audio->audio();
    return AudioIoRules::gainRange(a.outputGainRangeReported, a.outputGainMinDb, a.outputGainMaxDb);
}

bool AudioIoSheetController::gainRangeKnown() const { return gainRange().has_value(); }

bool AudioIoSheetController::gainEnabled() const {
    // gainShown comes first because it also establishes that m_audio is set.
    return gainShown() && !m_audio->audio().isUpdatingOutputGain && gainRangeKnown();
}

// Without a usable range the slider stands still on the player's own value.
int AudioIoSheetController::gainMinDb() const {
    const auto range = gainRange();
    return range ? range->minDb : gainDb();
}

int AudioIoSheetController::gainMaxDb() const {
    const auto range = gainRange();
    return range ? range->maxDb : gainDb();
}

// Asks gainRange directly: gainMinDb and gainMaxDb fall back to this method, so calling them here
// would recurse without end. With no reading it starts from the range's minimum, or from 0 without
// a range.
int AudioIoSheetController::gainDb() const {
    if (!m_audio) return 0;
    const auto range = gainRange();
    // Kept to the span a range may have, so any reading fits an int.
    const int current = int(std::clamp<qint64>(m_audio->audio().outputGainDb.value_or(range ? range->minDb : 0), -1000, 1000));
    // With a range of -10 to 10 a reading of 15 becomes 10; without a range 15 stays 15, and 5000
    // has already become 1000.
    return range ? std::clamp(current, range->minDb, range->maxDb) : current;
}

void AudioIoSheetController::commitGain(double value) {
    // A release that cannot be sent is still answered, with the present gain and false, so the
    // slider does not wait for a reply that will not come.
    if (!gainEnabled()) {
        emit gainCommitted(gainDb(), false);
        return;
    }
    Async::startDetached(sendGain(gainToSend(value)), "output gain");
}

QCoro::Task<> AudioIoSheetController::sendGain(int db) {
    QPointer<AudioIoSheetController> self(this);
    QPointer<DeviceAudioProvider> audio = m_audio;
    const bool confirmed = co_await audio->updateAudioOutputGain(db);
    if (!self) co_return;
    // Carries the value that was sent even when the player did not confirm it, so listeners must
    // look at `confirmed` before they keep it.
    emit gainCommitted(db, confirmed);
    if (!confirmed) emit feedback(QStringLiteral("queryDeviceSupportFailed"));
}
#include "moc_audio_io_sheet_controller.cpp"
