/*
 * Merges partial JSON replies, realtime frames and settings reads into one value, field by field,
 * so that a message usually changes only what it mentions. A status reply is read in layers: the
 * structured route first, then flat keys that may overwrite it, then fixed sampling, volume and
 * mute. Realtime frames share the flag and sampling helpers but read the direct flag more
 * strictly. Mute readings belong to one output, so a status reply or settings read that changes
 * the output drops them. The apply methods return whether a message carried something, not whether
 * a value differs.
 */
#include "domain/settings/device_audio_state.h"
#include "data/models/device/audio_route_status.h"
#include <QJsonArray>
#include <cmath>

namespace {
std::optional<QString> audioTextOrNone(const QJsonValue& v) {
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    if (v.isString()) return v.toString();
    // Seventeen significant digits carry a double without loss, and whole numbers stay short: 14
    // becomes "14".
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// The flags an audio input/output reply carries next to its route keys.
void applyAudioRouteFlags(DeviceAudioState& s, const QJsonObject& o, bool directMustBeBool) {
    // Presence is tested apart from the value: an absent key keeps the old reading, while a key
    // present with null clears it to none.
    if (o.contains(u"currentAudioOutput")) s.currentAudioOutput = audioTextOrNone(o.value(u"currentAudioOutput"));
    if (o.contains(u"currentAudioInput")) s.currentAudioInput = audioTextOrNone(o.value(u"currentAudioInput"));
    if (o.contains(u"numFilter")) s.numFilter = audioTextOrNone(o.value(u"numFilter"));
    if (o.contains(u"dsdOutputMode")) s.dsdOutputMode = audioTextOrNone(o.value(u"dsdOutputMode"));
    if (o.contains(u"isAudioDirect")) {
        const QJsonValue v = o.value(u"isAudioDirect");
        // The strict form takes only a JSON bool, so the text "true" reads as false; the lenient
        // form accepts it. Either way an unreadable value ends as false, not as none like the
        // flags below.
        s.isAudioDirect = directMustBeBool ? (v.isBool() && v.toBool())
                                           : DeviceAudioState::readBool(v).value_or(false);
    }
    if (o.contains(u"digitalFixedVolumeEnabled"))
        s.digitalFixedVolumeEnabled = DeviceAudioState::readBool(o.value(u"digitalFixedVolumeEnabled"));
    if (o.contains(u"fixedVolume")) s.fixedVolume = DeviceAudioState::readBool(o.value(u"fixedVolume"));
    if (o.contains(u"volumeControlMode")) s.volumeControlMode = DeviceAudioState::readInt(o.value(u"volumeControlMode"));
    if (o.contains(u"volumeLockReason")) s.volumeLockReason = DeviceAudioState::readInt(o.value(u"volumeLockReason"));
    if (o.contains(u"canAdjustVolume")) s.canAdjustVolume = DeviceAudioState::readBool(o.value(u"canAdjustVolume"));
}

// Fixed-sampling answers: an error clears the offer, an offer clears the error.
bool applyAudioFixSampling(DeviceAudioState& s, const QJsonObject& o) {
    bool changed = false;
    // Handled before the offer, so a message with both keys ends with the offer set and the error
    // cleared.
    if (o.contains(u"error")) {
        s.fixSamplingQueryError = audioTextOrNone(o.value(u"error"));
        s.canSettingsFixSamplingOutput.reset();
        s.maxFixSampling.reset();
        changed = true;
    }
    if (o.contains(u"canSettingsFixSamplingOutput")) {
        s.canSettingsFixSamplingOutput = DeviceAudioState::readBool(o.value(u"canSettingsFixSamplingOutput"));
        // Read together with the offer even when its key is absent, so an older maximum does not
        // outlive the offer it came with.
        s.maxFixSampling = audioTextOrNone(o.value(u"maxFixSampling"));
        s.fixSamplingQueryError.reset();
        changed = true;
    }
    return changed;
}
}  // namespace

std::optional<bool> DeviceAudioState::readBool(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    if (value.isString()) {
        // Only the two words count as text; "1", "yes" and JSON numbers give none.
        const QString t = value.toString().trimmed().toLower();
        if (t == u"true") return true;
        if (t == u"false") return false;
    }
    return std::nullopt;
}

std::optional<qint64> DeviceAudioState::readInt(const QJsonValue& value) {
    if (value.isDouble()) {
        const double d = value.toDouble();
        // The bound lies just under 2^53, up to which a double holds every whole number exactly,
        // and it keeps the cast within qint64. Casting NaN or an out-of-range double would be
        // undefined behaviour. The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(d) || std::abs(d) > 9.0e15) return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (value.isString()) {
        bool ok = false;
        // The whole text must be an integer, so "12.5" gives none although the JSON number 12.5
        // gives 12.
        const qint64 n = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok) return n;
    }
    return std::nullopt;
}

bool DeviceAudioState::isUsableSettingValue(const std::optional<QString>& text) {
    if (!text) return false;
    // Trimmed for the test only; syncFromSettings stores the text as it came.
    const QString t = text->trimmed();
    return !t.isEmpty() && t != u"未知设备类型";
}

bool DeviceAudioState::applyAudioStatus(const QJsonObject& data) {
    // Taken before any write, because both the route and the flat keys below can change the
    // output; the mute check further down compares against it.
    const std::optional<QString> outputBefore = currentAudioOutput;
    bool applied = false;
    if (const std::optional<AudioRouteStatus> route = AudioRouteStatus::tryParse(data)) {
        // A blank model keeps the one already known.
        if (!route->deviceModel.trimmed().isEmpty()) audioDeviceModel = route->deviceModel.trimmed();
        decoderConnected = route->decoderConnected;
        audioInputConfirmed = route->input.confirmed;
        audioOutputConfirmed = route->output.confirmed;
        audioInputPorts = route->input.ports;
        audioOutputPorts = route->output.ports;
        outputGainVisible = route->outputGain.visible;
        outputGainSupported = route->outputGain.supported;
        outputGainDb = route->outputGain.currentDb;
        outputGainMinDb = route->outputGain.minDb;
        outputGainMaxDb = route->outputGain.maxDb;
        outputGainRangeReported = route->outputGain.rangeReported;
        // The input falls back to its last known port. The output has no such fallback: without a
        // current one the earlier reading stays.
        if (route->input.current) currentAudioInput = route->input.current;
        else if (route->input.lastKnown) currentAudioInput = route->input.lastKnown;
        if (route->output.current) currentAudioOutput = route->output.current;
        // Once a route parses, its port list decides: no "USB_DAC" port means false, not unknown.
        // The query key further down can still overrule this.
        canSettingsUsbDacAsOutput = false;
        for (const AudioPortCapability& port : audioOutputPorts) {
            if (port.id == u"USB_DAC") {
                canSettingsUsbDacAsOutput = port.available;
                break;
            }
        }
        applied = true;
    }
    static const QStringList flatKeys = {QStringLiteral("currentAudioOutput"), QStringLiteral("currentAudioInput"), QStringLiteral("numFilter"),
                                         QStringLiteral("dsdOutputMode"), QStringLiteral("isAudioDirect"), QStringLiteral("digitalFixedVolumeEnabled"),
                                         QStringLiteral("fixedVolume"), QStringLiteral("volumeControlMode"), QStringLiteral("volumeLockReason"),
                                         QStringLiteral("canAdjustVolume")};
    // Decides only the return value; the reading is done by applyAudioRouteFlags. Keep this list
    // in step with the keys that function reads, or a message with just a new key would be
    // reported as not taken.
    for (const QString& key : flatKeys) {
        if (data.contains(key)) {
            applied = true;
            break;
        }
    }
    // Runs after the route block, so a flat key wins where both name a port.
    applyAudioRouteFlags(*this, data, /*directMustBeBool=*/false);
    if (data.contains(u"queryCanSettingsUsbDacAsOutput")) {
        canSettingsUsbDacAsOutput = readBool(data.value(u"queryCanSettingsUsbDacAsOutput"));
        applied = true;
    }
    // The |= always makes the call, where a short-circuit || would skip it once applied is true.
    applied |= applyAudioFixSampling(*this, data);
    // One of the three marks is enough. A value that is missing or null leaves the old one in
    // place.
    if (data.value(u"type").toString() == u"returnCurrentVolumeAboutInfo" || data.contains(u"currentVolume")
        || data.contains(u"maxVolumeLimit")) {
        if (const auto v = audioTextOrNone(data.value(u"currentVolume"))) currentVolume = v;
        if (const auto v = audioTextOrNone(data.value(u"maxVolumeLimit"))) maxVolumeLimit = v;
        applied = true;
    }
    // The mute readings describe the previous output, so they go unless this message brings its
    // own. musicMuteSupported is kept.
    if (currentAudioOutput != outputBefore && !data.contains(u"musicMuted")) {
        musicMuted.reset();
        musicMuteOutput.reset();
        canMuteMusic.reset();
    }
    // This key gates the whole group: the four are replaced together, and one that is absent
    // becomes none.
    if (data.contains(u"musicMuteSupported")) {
        musicMuteSupported = readBool(data.value(u"musicMuteSupported"));
        musicMuted = readBool(data.value(u"musicMuted"));
        musicMuteOutput = audioTextOrNone(data.value(u"musicMuteOutput"));
        canMuteMusic = readBool(data.value(u"canMute"));
        applied = true;
    }
    return applied;
}

bool DeviceAudioState::applyRealtimeObject(const QJsonObject& o) {
    bool changed = false;
    // The other route flags are read only when the frame names an input or output; a frame with
    // just "numFilter" does not change it.
    if (o.contains(u"currentAudioOutput") || o.contains(u"currentAudioInput")) {
        applyAudioRouteFlags(*this, o, /*directMustBeBool=*/true);
        changed = true;
    }
    if (o.contains(u"queryCanSettingsUsbDacAsOutput")) {
        canSettingsUsbDacAsOutput = readBool(o.value(u"queryCanSettingsUsbDacAsOutput"));
        changed = true;
    }
    changed |= applyAudioFixSampling(*this, o);
    if (o.value(u"type").toString() == u"returnCurrentVolumeAboutInfo") {
        // Going through QVariant takes numbers and text alike. Missing or null turns into an empty
        // string, which the checks below treat as nothing to store.
        const QString volume = o.value(u"currentVolume").toVariant().toString().trimmed();
        const QString limit = o.value(u"maxVolumeLimit").toVariant().toString().trimmed();
        if (!volume.isEmpty()) currentVolume = volume;
        if (!limit.isEmpty()) maxVolumeLimit = limit;
        // A repeated volume still counts as a change, so the result means a reading arrived.
        changed |= !volume.isEmpty() || !limit.isEmpty();
    }
    return changed;
}

void DeviceAudioState::syncFromSettings(const DeviceSettingsInfo& settings) {
    const DeviceInOutSettings& io = settings.data.inout;
    if (isUsableSettingValue(io.input)) currentAudioInput = io.input;
    if (isUsableSettingValue(io.output)) {
        // Must be compared before the assignment below, after which the two would always be equal.
        if (currentAudioOutput != io.output) {
            musicMuted.reset();
            musicMuteOutput.reset();
            canMuteMusic.reset();
        }
        currentAudioOutput = io.output;
    }
    // From here a value missing in the settings read leaves the earlier reading alone.
    if (io.isAudioDirect) isAudioDirect = io.isAudioDirect;
    if (io.canAdjustVolume) canAdjustVolume = io.canAdjustVolume;
    if (io.volumeControlMode) volumeControlMode = io.volumeControlMode;
    if (io.volumeLockReason) volumeLockReason = io.volumeLockReason;
    if (io.digitalFixedVolumeEnabled) digitalFixedVolumeEnabled = io.digitalFixedVolumeEnabled;
    if (io.fixedVolume) fixedVolume = io.fixedVolume;
    if (io.canSettingsUsbDacOutput) canSettingsUsbDacAsOutput = io.canSettingsUsbDacOutput;
    const DeviceAudioSettings& audio = settings.data.audio;
    if (isUsableSettingValue(audio.decoderNumFilterMode)) numFilter = audio.decoderNumFilterMode;
    if (isUsableSettingValue(audio.decoderVolume)) currentVolume = audio.decoderVolume;
    if (isUsableSettingValue(audio.maxVolumeLimit)) maxVolumeLimit = audio.maxVolumeLimit;
    // A fallback for when no reading is known at all. The test is for presence, so a known false,
    // from this read or an earlier message, is not replaced.
    if (!digitalFixedVolumeEnabled && audio.digitalSignalOutputVolumeControl)
        digitalFixedVolumeEnabled = audio.digitalSignalOutputVolumeControl;
}

void DeviceAudioState::forgetLinkReadings() {
    // With the output unknown, the next status reply that names one counts as a change, and the
    // mute readings kept here are dropped then unless the reply has "musicMuted".
    currentAudioOutput.reset();
    currentAudioInput.reset();
    numFilter.reset();
    dsdOutputMode.reset();
    isAudioDirect.reset();
    digitalFixedVolumeEnabled.reset();
    fixedVolume.reset();
    volumeControlMode.reset();
    volumeLockReason.reset();
    canAdjustVolume.reset();
    canSettingsUsbDacAsOutput.reset();
    canSettingsFixSamplingOutput.reset();
    maxFixSampling.reset();
    fixSamplingQueryError.reset();
    currentVolume.reset();
    maxVolumeLimit.reset();
}
