/*
 * Turns the wizard's inputs into progress shares, tone lengths, catalogue keys, display texts and
 * the profile report. Each function works from its arguments and fixed constants alone, so calls
 * can come in any order. The functions still have to agree with one another:
 * `positionReadyProgress` must land where `sweepRange` starts the same position, and
 * `toneLeftPartMs` splits a length such as `toneTestDurationMs` returns.
 */
#include "features/room_correction/wizard/room_measurement_wizard_rules.h"
#include "features/room_correction/dsp/room_correction_result_json.h"
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace RoomMeasurementWizardRules {

// Sweeps are numbered in playing order, left before right within a position. Position 1, separate,
// right sweep: s = 1 * 2 + 1 = 3 of 6, so 0.44 to about 0.567. `rightSweep` has no effect in
// combined mode. The last sweep ends at 0.06 + 0.76 = 0.82, which leaves the rest of the bar free.
ProgressRange sweepRange(int position, bool combined, bool rightSweep) {
    const int k = combined ? 1 : 2;
    // Kept as a double so that `s / total` is not an integer division, which would give 0 for
    // every sweep.
    const double total = kPositions * k;
    const int s = position * k + (rightSweep && !combined ? 1 : 0);
    return {s / total * kMeasuringSpan + kMeasuringStart, (s + 1) / total * kMeasuringSpan + kMeasuringStart};
}

// Position 1 gives 1 / 3 * 0.76 + 0.06, about 0.313, the same point at which `sweepRange` starts
// position 1 in both modes, so the bar does not jump.
double positionReadyProgress(int position) {
    return position <= 0 ? kMeasuringStart : double(position) / kPositions * kMeasuringSpan + kMeasuringStart;
}

int toneTestDurationMs(bool combined, int sweepDurationMs) {
    // The inner max keeps the upper bound at 10 or more, because `std::clamp` is undefined when
    // its bounds cross. A 2000 ms sweep cuts both lengths to 2000; a sweep of 0 gives 10.
    return std::clamp(combined ? 3000 : 4350, 10, std::max(10, sweepDurationMs));
}

// Keeps the 2350 : 2000 split of the full 4350 ms tone at any length: 3000 ms gives 1621 ms on the
// left. The floor of 1 keeps the left part from vanishing.
int toneLeftPartMs(int durationMs) { return std::max(1, int(std::lround(durationMs * 2350.0 / 4350.0))); }

QString friendlyErrorKey(const QString& error) {
    // The table's words have to be lower case, as they are compared with the lowered text.
    const QString text = error.toLower();
    static const std::pair<const char*, const char*> rules[] = {
        {"volume", "measurementVolumeChanged"},       {"quiet", "roomMeasurementTooQuiet"},
        {"noise", "roomMeasurementTooNoisy"},         {"clipping", "roomMeasurementClipping"},
        {"safe gain", "roomMeasurementUnsafeFilter"}, {"permission", "microphonePermissionRequired"},
        {"route", "measurementInputRouteChanged"},    {"calibration", "measurementCalibrationInvalid"},
        {"profile_apply", "roomProfileApplyFailed"},
    };
    // The first matching row wins, so row order matters: an error holding both "volume" and
    // "noise" reports the volume change.
    for (const auto& [word, key] : rules)
        if (text.contains(QLatin1String(word))) return QString::fromLatin1(key);
    // Reached only when no table word matched; both parts are needed, so a timeout outside the
    // design stage falls to the general message.
    if (text.contains(u"design_") && text.contains(u"timeout")) return QStringLiteral("roomMeasurementGenerationTimedOut");
    return QStringLiteral("roomMeasurementFailed");
}

QString profileId(bool calibrated, qint64 wallMicros) {
    return (calibrated ? QStringLiteral("LF4_") : QStringLiteral("LF3_")) + QString::number(wallMicros, 36).toUpper();
}

QStringList calibrationFileFilters() {
    return {QStringLiteral("Calibration files (*.txt *.cal *.frd)"), QStringLiteral("All files (*)")};
}

QString usbDisplayName(const RoomMeasurementInput& input) {
    // Collapses inner runs of blanks too: "  USB   Mic " becomes "USB Mic".
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return input.name.trimmed().replace(blanks, QStringLiteral(" "));
}

QString formatMicrophoneHint(const QString& text, const QString& microphoneName, const QString& fallbackName) {
    static const QRegularExpression umik(QStringLiteral("umik[-_ ]*1"), QRegularExpression::CaseInsensitiveOption);
    const QString name = microphoneName.trimmed();
    // Works on a copy because `replace` edits the string in place.
    return QString(text).replace(umik, name.isEmpty() ? fallbackName : name);
}

InputGlyph inputGlyph(const RoomMeasurementInput& input) {
    static const QColor usable(0x2A, 0x73, 0xFF), other(0xFF, 0x9F, 0x0A);
    // Picture and tint are decided apart: an input flagged `umik1` but neither `usb` nor `builtIn`
    // gets the USB picture in orange.
    return {input.usb || input.umik1, input.builtIn || input.usb ? usable : other};
}

OrderedJson reportJson(const RoomCorrectionDesignResult& result, const ReportSource& source) {
    OrderedJson out;
    out.set("schemaVersion", 1);
    out.set("profileId", source.profileId);
    out.set("algorithmVersion", result.algorithmVersion);
    // The "Z" is literal text in the format, so the conversion to UTC is what makes it true.
    out.set("createdAtUtc", source.createdAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
    out.set("measurementPointCount", result.measurementPointCount);
    out.set("channelMode", source.channelMode);
    out.set("inputType", source.input ? source.input->type : QStringLiteral("unknown"));
    out.set("inputName", source.input ? source.input->name : QString());
    out.set("inputCalibrated", source.calibration.has_value());
    if (const auto& c = source.calibration) {
        out.set("calibrationSerial", c->serial);
        out.set("calibrationOrientation", c->orientation == MicrophoneCalibrationOrientation::Degrees90 ? "90_degree" : "0_degree");
        out.set("calibrationSensitivityDb", c->sensitivityDb);
    }
    out.set("sampleRate", result.sampleRate);
    out.set("leftSnrDb", result.leftSnrDb);
    out.set("rightSnrDb", result.rightSnrDb);
    out.set("correctionStartHz", result.correctionStartHz);
    out.set("correctionEndHz", result.correctionEndHz);
    out.set("correctionFadeOutHz", result.correctionFadeOutHz);
    out.set("maximumOutputSampleRate", result.maximumOutputSampleRate);
    out.set("tapCount", source.tapCount);
    out.set("preampMillibels", result.preampMillibels);
    out.set("leftStablePeakCount", result.leftStablePeakCount);
    out.set("rightStablePeakCount", result.rightStablePeakCount);
    out.set("correctionStrength", result.correctionStrength);
    out.set("leftCorrectionPeaks", RoomCorrectionResultJson::peaks(result.leftCorrectionPeaks));
    out.set("rightCorrectionPeaks", RoomCorrectionResultJson::peaks(result.rightCorrectionPeaks));
    out.set("curves", RoomCorrectionResultJson::curves(result));
    return out;
}
}  // namespace RoomMeasurementWizardRules
