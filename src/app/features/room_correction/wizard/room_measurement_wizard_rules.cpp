#include "features/room_correction/wizard/room_measurement_wizard_rules.h"
#include "features/room_correction/dsp/room_correction_result_json.h"
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace RoomMeasurementWizardRules {

ProgressRange sweepRange(int position, bool combined, bool rightSweep) {
    const int k = combined ? 1 : 2;
    const double total = kPositions * k;
    const int s = position * k + (rightSweep && !combined ? 1 : 0);
    return {s / total * kMeasuringSpan + kMeasuringStart, (s + 1) / total * kMeasuringSpan + kMeasuringStart};
}

double positionReadyProgress(int position) {
    return position <= 0 ? kMeasuringStart : double(position) / kPositions * kMeasuringSpan + kMeasuringStart;
}

int toneTestDurationMs(bool combined, int sweepDurationMs) {
    return std::clamp(combined ? 3000 : 4350, 10, std::max(10, sweepDurationMs));
}

int toneLeftPartMs(int durationMs) { return std::max(1, int(std::lround(durationMs * 2350.0 / 4350.0))); }

QString friendlyErrorKey(const QString& error) {
    const QString text = error.toLower();
    static const std::pair<const char*, const char*> rules[] = {
        {"volume", "measurementVolumeChanged"},       {"quiet", "roomMeasurementTooQuiet"},
        {"noise", "roomMeasurementTooNoisy"},         {"clipping", "roomMeasurementClipping"},
        {"safe gain", "roomMeasurementUnsafeFilter"}, {"permission", "microphonePermissionRequired"},
        {"route", "measurementInputRouteChanged"},    {"calibration", "measurementCalibrationInvalid"},
        {"profile_apply", "roomProfileApplyFailed"},
    };
    for (const auto& [word, key] : rules)
        if (text.contains(QLatin1String(word))) return QString::fromLatin1(key);
    if (text.contains(u"design_") && text.contains(u"timeout")) return QStringLiteral("roomMeasurementGenerationTimedOut");
    return QStringLiteral("roomMeasurementFailed");
}

QString profileId(bool calibrated, qint64 wallMicros) {
    return (calibrated ? QStringLiteral("LF4_") : QStringLiteral("LF3_")) + QString::number(wallMicros, 36).toUpper();
}

QString usbDisplayName(const RoomMeasurementInput& input) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return input.name.trimmed().replace(blanks, QStringLiteral(" "));
}

OrderedJson reportJson(const RoomCorrectionDesignResult& result, const ReportSource& source) {
    const OrderedJson r = RoomCorrectionResultJson::toJson(result);
    OrderedJson out;
    out.set("schemaVersion", 1);
    out.set("profileId", source.profileId);
    out.set("algorithmVersion", r.value("algorithmVersion"));
    out.set("createdAtUtc", source.createdAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
    out.set("measurementPointCount", r.value("measurementPointCount"));
    out.set("channelMode", source.channelMode);
    out.set("inputType", source.input ? source.input->type : QStringLiteral("unknown"));
    out.set("inputName", source.input ? source.input->name : QString());
    out.set("inputCalibrated", source.calibration.has_value());
    if (const auto& c = source.calibration) {
        out.set("calibrationSerial", c->serial);
        out.set("calibrationOrientation", c->orientation == MicrophoneCalibrationOrientation::Degrees90 ? "90_degree" : "0_degree");
        out.set("calibrationSensitivityDb", c->sensitivityDb);
    }
    for (const char* key : {"sampleRate", "leftSnrDb", "rightSnrDb", "correctionStartHz", "correctionEndHz",
                            "correctionFadeOutHz", "maximumOutputSampleRate"})
        out.set(key, r.value(key));
    out.set("tapCount", source.tapCount);
    for (const char* key : {"preampMillibels", "leftStablePeakCount", "rightStablePeakCount", "correctionStrength"})
        out.set(key, r.value(key));
    QList<OrderedJson> left, right;
    for (const auto& p : result.leftCorrectionPeaks) left.append(OrderedJson{{"frequencyHz", p.frequencyHz}, {"gainDb", p.gainDb}});
    for (const auto& p : result.rightCorrectionPeaks) right.append(OrderedJson{{"frequencyHz", p.frequencyHz}, {"gainDb", p.gainDb}});
    out.set("leftCorrectionPeaks", left);
    out.set("rightCorrectionPeaks", right);
    OrderedJson curves;
    const QJsonObject curveObject = r.value("curves").toObject();
    for (const char* key : {"frequencyHz", "leftBeforeDb", "leftMinimumDb", "leftMaximumDb", "leftPredictedDb", "leftCorrectionDb",
                            "rightBeforeDb", "rightMinimumDb", "rightMaximumDb", "rightPredictedDb", "rightCorrectionDb"})
        curves.set(key, curveObject.value(QLatin1String(key)));
    out.set("curves", curves);
    return out;
}
}  // namespace RoomMeasurementWizardRules
