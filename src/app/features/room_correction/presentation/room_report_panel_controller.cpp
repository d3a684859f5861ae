/*
 * Turns a report map into what the panel shows: one channel's curves, or both channels merged, and
 * short lines of text. setReport() parses the map once into m_report, and the getters compute
 * their answers from that on each read. The setters ignore an unchanged value and otherwise emit
 * just the signals whose properties depend on it, so bindings read again only what may differ.
 */
#include "features/room_correction/presentation/room_report_panel_controller.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/screens/sound/sound_texts.h"
#include <algorithm>

namespace {
QVariantList toList(const QList<double>& l) {
    QVariantList out;
    out.reserve(l.size());
    for (double d : l) out << d;
    return out;
}
// A missing key arrives as an invalid variant and gives an empty list; an element that is no
// number becomes 0.
QList<double> fromList(const QVariant& v) {
    QList<double> out;
    for (const QVariant& e : v.toList()) out << e.toDouble();
    return out;
}
// Works pairwise and stops at the shorter list, so if one channel has no values the merged curve
// is empty.
template <typename Op>
QList<double> combine(const QList<double>& a, const QList<double>& b, Op op) {
    QList<double> out;
    const qsizetype n = std::min(a.size(), b.size());
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) out << op(a.at(i), b.at(i));
    return out;
}
double mean(double a, double b) { return (a + b) / 2; }
}  // namespace

QVariantMap RoomReportCurveData::toVariant() const {
    return {{"frequencyHz", toList(frequencyHz)}, {"beforeDb", toList(beforeDb)}, {"minimumDb", toList(minimumDb)},
            {"maximumDb", toList(maximumDb)}, {"predictedDb", toList(predictedDb)}, {"correctionDb", toList(correctionDb)}};
}

RoomReportCurveData RoomReportCurveData::fromVariant(const QVariantMap& m) {
    // Filled by position: the order must match the field order of the struct, and the keys those
    // of toVariant().
    return {fromList(m.value("frequencyHz")), fromList(m.value("beforeDb")), fromList(m.value("minimumDb")),
            fromList(m.value("maximumDb")), fromList(m.value("predictedDb")), fromList(m.value("correctionDb"))};
}

RoomReportCurveData RoomReportPanelController::curveData(const RoomCorrectionCurves& c, Channel channel) {
    switch (channel) {
    case Left: return {c.frequencyHz, c.leftBeforeDb, c.leftMinimumDb, c.leftMaximumDb, c.leftPredictedDb, c.leftCorrectionDb};
    case Right:
        return {c.frequencyHz, c.rightBeforeDb, c.rightMinimumDb, c.rightMaximumDb, c.rightPredictedDb, c.rightCorrectionDb};
    // Average, and a value outside the enum, goes on to the merged curves below.
    case Average: break;
    }
    // The curves are averaged, but the band takes the outer limits of both channels: minima of -4
    // and -6 dB give -6, maxima of 3 and 5 dB give 5.
    return {c.frequencyHz,
            combine(c.leftBeforeDb, c.rightBeforeDb, mean),
            combine(c.leftMinimumDb, c.rightMinimumDb, [](double a, double b) { return std::min(a, b); }),
            combine(c.leftMaximumDb, c.rightMaximumDb, [](double a, double b) { return std::max(a, b); }),
            combine(c.leftPredictedDb, c.rightPredictedDb, mean),
            combine(c.leftCorrectionDb, c.rightCorrectionDb, mean)};
}

void RoomReportPanelController::setReport(const QVariantMap& report) {
    if (m_json == report) return;
    m_json = report;
    // Parsed before the signals go out, because a binding may read the curves or texts as soon as
    // it is notified.
    m_report = RoomCorrectionReport::fromJson(QJsonObject::fromVariantMap(report));
    emit reportChanged();
    emit curvesChanged();
    emit textsChanged();
}

void RoomReportPanelController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit localeNameChanged();
    emit textsChanged();
}

void RoomReportPanelController::setChannel(int channel) {
    // The value comes in as a plain int: -1 becomes Average and 5 becomes Right, so the later cast
    // to Channel is valid.
    channel = std::clamp(channel, int(Average), int(Right));
    if (m_channel == channel) return;
    m_channel = channel;
    emit channelChanged();
    emit curvesChanged();
}

// Looked up on each call, so a text read after setLocaleName() is in the new language.
MessageCatalogue RoomReportPanelController::catalogue() const { return SoundTexts::catalogueFor(m_localeName); }

QString RoomReportPanelController::subtitle() const {
    return catalogue().message(QStringLiteral("roomAcousticReportSubtitle"), {m_report.measurementPointCount});
}

QString RoomReportPanelController::inputText() const { return inputText(m_report, catalogue()); }

QString RoomReportPanelController::qualityText(const RoomCorrectionReport& r) {
    // One decimal with a point in every language, as plain %1 does not localise numbers: 41.26
    // reads 41.3.
    return QStringLiteral("L %1 · R %2 dB").arg(r.leftSnrDb, 0, 'f', 1).arg(r.rightSnrDb, 0, 'f', 1);
}

QString RoomReportPanelController::peaksText() const {
    return QStringLiteral("L %1 · R %2").arg(m_report.leftStablePeakCount).arg(m_report.rightStablePeakCount);
}

QString RoomReportPanelController::safetyText(const RoomCorrectionReport& r) {
    // Hundredths of a decibel become decibels: -350 reads -3.5 dB.
    return QStringLiteral("%1 taps · %2 dB").arg(r.tapCount).arg(r.preampMillibels / 100.0, 0, 'f', 1);
}

QString RoomReportPanelController::inputText(const RoomCorrectionReport& r, const MessageCatalogue& s) {
    // The detailed text needs both a calibration and its serial; a calibration without a serial
    // gets the short text, and an uncalibrated input the two-part one.
    if (r.inputCalibrated && !r.calibrationSerial.isEmpty()) {
        const QString name = r.inputName.isEmpty() ? QStringLiteral("UMIK-1") : r.inputName;
        // Anything but the exact text 90_degree is shown as 0°, an empty orientation included.
        const QString orientation = r.calibrationOrientation == u"90_degree" ? QStringLiteral("90°") : QStringLiteral("0°");
        return s.message(QStringLiteral("roomReportCalibratedInputDetail"), {name, r.calibrationSerial, orientation});
    }
    if (r.inputCalibrated) return s.message(QStringLiteral("roomReportCalibratedInput"));
    return s.message(QStringLiteral("roomReportSystemInput")) + QStringLiteral(" · ") +
           s.message(QStringLiteral("roomReportUncalibrated"));
}
#include "moc_room_report_panel_controller.cpp"
