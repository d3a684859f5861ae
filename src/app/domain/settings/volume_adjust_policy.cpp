/*
 * Decides whether the volume may be changed and converts a requested raw volume into the value to
 * show and send. check() refuses on a missing output or a DSD lock first, then follows separate
 * rules for outputs with local volume and for the others. Many device fields are optional, and an
 * unset one equals neither true nor false.
 */
#include "domain/settings/volume_adjust_policy.h"
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
const QString kVolumeFormatLocked = QStringLiteral("当前音频格式不支持本机调音量，请使用后级设备调节音量");
const QString kVolumeDigitalFixed = QStringLiteral("当前为数字固定音量模式，请使用后级设备调节音量");
const QString kVolumeDirect = QStringLiteral("当前音频输出口处于音频直通模式，无法调节音量");

bool isLocalVolumeOutputKind(const QString& name) {
    static const QStringList kinds = {QStringLiteral("xlr_rca"), QStringLiteral("speaker"),
                                      QStringLiteral("headphone_amp"), QStringLiteral("rca"), QStringLiteral("xlr")};
    return kinds.contains(name.trimmed().toLower());
}
}  // namespace

bool VolumeAdjustPolicy::outputSupportsLocalVolume(const DeviceAudioState& state) {
    const QString id = state.currentAudioOutput.value_or(QString()).trimmed().toLower();
    if (id.isEmpty()) return false;
    if (isLocalVolumeOutputKind(id)) return true;
    for (const AudioPortCapability& port : state.audioOutputPorts) {
        // The first port with the current id decides through its uiType.
        if (port.id.trimmed().toLower() == id) return isLocalVolumeOutputKind(port.uiType);
    }
    return false;
}

VolumeAdjustPolicy::Verdict VolumeAdjustPolicy::check(const DeviceAudioState& s) {
    if (s.currentAudioOutput.value_or(QString()).isEmpty())
        return {false, QStringLiteral("无法获取音频输出口信息，请稍后再试")};
    if (s.volumeLockReason == 2)
        return {false, QStringLiteral("当前 DSD 输出方式不支持本机调音量，请使用后级设备调节音量")};
    if (outputSupportsLocalVolume(s)) {
        if (s.volumeLockReason && *s.volumeLockReason != 0 && *s.volumeLockReason != 1) return {false, kVolumeFormatLocked};
        // Digital fixed volume or lock reason 1 bypasses this refusal on local outputs, while the
        // same setting refuses the other outputs further down.
        if (s.digitalFixedVolumeEnabled != true && s.volumeLockReason != 1
            && (s.canAdjustVolume == false || s.fixedVolume == true))
            return {false, kVolumeFormatLocked};
        return {true, {}};
    }
    if (s.digitalFixedVolumeEnabled == true) return {false, kVolumeDigitalFixed};
    // With adjustability unknown, the direct-mode flag decides; if that is unset too, the state
    // counts as not read yet.
    if (!s.canAdjustVolume) {
        if (!s.isAudioDirect) return {false, QStringLiteral("无法获取音频直通状态，请稍后再试")};
        if (*s.isAudioDirect) return {false, kVolumeDirect};
        return {true, {}};
    }
    if (!*s.canAdjustVolume) return {false, s.volumeLockReason == 1 ? kVolumeDigitalFixed : kVolumeDirect};
    return {true, {}};
}

VolumeAdjustPolicy::Step VolumeAdjustPolicy::volumeStep(double rawVolume, const QString& limitText) {
    bool ok = false;
    double limit = limitText.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(limit)) limit = 0;
    // A limit of "-10" gives a ceiling of 54, so a raw 60 becomes shown 54, device value -10, over
    // the limit.
    const double ceiling = std::clamp(limit, double(-kRawMax), 0.0) + kRawMax;
    if (!std::isfinite(rawVolume)) rawVolume = 0;
    const bool over = rawVolume > ceiling;
    const double value = over ? ceiling : rawVolume;
    // Clamping comes first, so truncation can only round down and a fractional ceiling is not
    // exceeded: 53.5 gives 53.
    const int truncated = static_cast<int>(std::trunc(std::clamp(value, 0.0, double(kRawMax))));
    return {truncated, truncated - kRawMax, over};
}
