/*
 * Turns a finished design into ordered JSON, working from the inside out. The two array helpers
 * copy number lists, one helper turns correction peaks into small objects and another merges the
 * two channels' display curves into one object. The full conversion writes the taps and plain
 * values first, then adds what those helpers return. Nothing is computed, rounded or checked on
 * the way, so the output holds the result's values as they stand.
 */
#include "features/room_correction/dsp/room_correction_result_json.h"
#include <QJsonArray>

namespace RoomCorrectionResultJson {
namespace {
QJsonArray array(const QList<double>& values) {
    QJsonArray out;
    for (double v : values) out.append(v);
    return out;
}

QJsonArray array(const std::vector<double>& values) {
    QJsonArray out;
    for (double v : values) out.append(v);
    return out;
}

}  // namespace

// Keeps the order of the list it is given; an empty list gives an empty array.
QList<OrderedJson> peaks(const QList<RoomCorrectionDsp::CorrectionPeak>& list) {
    QList<OrderedJson> out;
    for (const auto& p : list) out.append(OrderedJson{{"frequencyHz", p.frequencyHz}, {"gainDb", p.gainDb}});
    return out;
}

OrderedJson curves(const RoomCorrectionDesignResult& r) {
    // The left curve's frequencies serve as the axis for both channels, so the two curves must
    // share the same grid, point for point.
    OrderedJson curves{{"frequencyHz", array(r.leftCurve.frequencyHz)}};
    // The pairs hold pointers, so neither curve is copied. The side's name becomes the prefix of
    // each key: "left" gives "leftBeforeDb", "right" gives "rightBeforeDb".
    for (const auto& [side, curve] : {std::pair{QStringLiteral("left"), &r.leftCurve}, std::pair{QStringLiteral("right"), &r.rightCurve}}) {
        curves.set(side + "BeforeDb", array(curve->beforeDb));
        curves.set(side + "MinimumDb", array(curve->minimumDb));
        curves.set(side + "MaximumDb", array(curve->maximumDb));
        curves.set(side + "PredictedDb", array(curve->predictedDb));
        curves.set(side + "CorrectionDb", array(curve->correctionDb));
    }
    return curves;
}

OrderedJson toJson(const RoomCorrectionDesignResult& r) {
    // The order of these entries is the order of the keys, so moving a line changes the output.
    OrderedJson json{{"leftTaps", array(r.leftTaps)},
                     {"rightTaps", array(r.rightTaps)},
                     {"sampleRate", r.sampleRate},
                     {"preampMillibels", r.preampMillibels},
                     {"leftSnrDb", r.leftSnrDb},
                     {"rightSnrDb", r.rightSnrDb},
                     {"algorithmVersion", r.algorithmVersion},
                     {"inputCalibrated", r.inputCalibrated},
                     {"measurementPointCount", r.measurementPointCount},
                     {"correctionStartHz", r.correctionStartHz},
                     {"correctionEndHz", r.correctionEndHz},
                     {"correctionFadeOutHz", r.correctionFadeOutHz},
                     {"maximumOutputSampleRate", r.maximumOutputSampleRate},
                     {"leftStablePeakCount", r.leftStablePeakCount},
                     {"rightStablePeakCount", r.rightStablePeakCount},
                     {"leftReferenceGainDb", r.leftReferenceGainDb},
                     {"rightReferenceGainDb", r.rightReferenceGainDb},
                     {"worstPeakGainDb", r.worstPeakGainDb},
                     {"effectiveWorstPeakGainDb", r.effectiveWorstPeakGainDb},
                     {"minimumEffectiveReferenceGainDb", r.minimumEffectiveReferenceGainDb},
                     {"maximumChannelReferenceDeltaDb", r.maximumChannelReferenceDeltaDb},
                     {"correctionStrength", r.correctionStrength}};
    // These three come last, after the plain values above.
    json.set(QStringLiteral("leftCorrectionPeaks"), peaks(r.leftCorrectionPeaks));
    json.set(QStringLiteral("rightCorrectionPeaks"), peaks(r.rightCorrectionPeaks));
    json.set(QStringLiteral("curves"), curves(r));
    return json;
}
}  // namespace RoomCorrectionResultJson
