/*
 * Reads a room measurement report and its curves from JSON without ever refusing the input.
 * Scalars fall back to zero, false or empty text, and the curves come from a nested object read
 * separately. Because reading cannot fail, isValid() is what tells usable curves from missing or
 * uneven ones, and it has to be asked before points are paired by index.
 */
#include "data/models/sound/room_correction_report.h"
#include "data/models/sound/sound_processing_values.h"
#include "data/models/sound/sound_reply_limits.h"
#include <QJsonArray>
#include <cmath>

namespace {
// An unreadable element becomes 0 instead of being skipped, so later points keep their index and
// still line up with their frequency. Anything but an array gives an empty list.
QList<double> reportReals(const QJsonValue& v) {
    QList<double> out;
    if (!v.isArray()) return out;
    const QJsonArray a = v.toArray();
    out.reserve(a.size());
    for (const QJsonValue& e : a) out << RoomCorrectionReport::real(e);
    return out;
}

int reportWhole(const QJsonObject& o, const char* key) {
    return int(SoundProcessingValues::integer(o.value(QLatin1String(key))));
}
}  // namespace

double RoomCorrectionReport::real(const QJsonValue& v) {
    if (v.isDouble()) return std::isfinite(v.toDouble()) ? v.toDouble() : 0.0;
    if (!v.isString()) return 0.0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

// The size check covers each array in the object, whatever its key, and finishes before any list
// is converted. One array of 4097 points therefore leaves all lists empty, while 4096 is still
// accepted.
RoomCorrectionCurves RoomCorrectionCurves::fromJson(const QJsonObject& o) {
    RoomCorrectionCurves c;
    // A curve over the ceiling is not read at all: the report has no curves.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.value().isArray() && it.value().toArray().size() > SoundReplyLimits::kMaxCurvePoints) return c;
    c.frequencyHz = reportReals(o.value(u"frequencyHz"));
    c.leftBeforeDb = reportReals(o.value(u"leftBeforeDb"));
    c.leftMinimumDb = reportReals(o.value(u"leftMinimumDb"));
    c.leftMaximumDb = reportReals(o.value(u"leftMaximumDb"));
    c.leftPredictedDb = reportReals(o.value(u"leftPredictedDb"));
    c.leftCorrectionDb = reportReals(o.value(u"leftCorrectionDb"));
    c.rightBeforeDb = reportReals(o.value(u"rightBeforeDb"));
    c.rightMinimumDb = reportReals(o.value(u"rightMinimumDb"));
    c.rightMaximumDb = reportReals(o.value(u"rightMaximumDb"));
    c.rightPredictedDb = reportReals(o.value(u"rightPredictedDb"));
    c.rightCorrectionDb = reportReals(o.value(u"rightCorrectionDb"));
    return c;
}

// Needs at least two frequencies and ten curves of exactly that length. With 72 frequencies, a
// single curve of 71 points makes the whole set invalid; empty curves from an early return in
// fromJson() fail the first test.
bool RoomCorrectionCurves::isValid() const {
    const qsizetype n = frequencyHz.size();
    if (n < 2) return false;
    for (const QList<double>* l : {&leftBeforeDb, &leftMinimumDb, &leftMaximumDb, &leftPredictedDb, &leftCorrectionDb,
                                   &rightBeforeDb, &rightMinimumDb, &rightMaximumDb, &rightPredictedDb, &rightCorrectionDb})
        if (l->size() != n) return false;
    return true;
}

RoomCorrectionReport RoomCorrectionReport::fromJson(const QJsonObject& o) {
    using SoundProcessingValues::text;
    RoomCorrectionReport r;
    r.profileId = text(o.value(u"profileId"));
    r.measurementPointCount = reportWhole(o, "measurementPointCount");
    r.inputCalibrated = SoundProcessingValues::flag(o.value(u"inputCalibrated"));
    r.inputName = text(o.value(u"inputName"));
    r.calibrationSerial = text(o.value(u"calibrationSerial"));
    r.calibrationOrientation = text(o.value(u"calibrationOrientation"));
    r.sampleRate = reportWhole(o, "sampleRate");
    r.leftSnrDb = real(o.value(u"leftSnrDb"));
    r.rightSnrDb = real(o.value(u"rightSnrDb"));
    r.correctionStartHz = reportWhole(o, "correctionStartHz");
    r.correctionEndHz = reportWhole(o, "correctionEndHz");
    r.tapCount = reportWhole(o, "tapCount");
    r.preampMillibels = reportWhole(o, "preampMillibels");
    r.leftStablePeakCount = reportWhole(o, "leftStablePeakCount");
    r.rightStablePeakCount = reportWhole(o, "rightStablePeakCount");
    // toObject() gives an empty object when "curves" is absent or of another type, so the report
    // keeps its scalars and isValid() on its curves is false.
    r.curves = RoomCorrectionCurves::fromJson(o.value(u"curves").toObject());
    return r;
}
