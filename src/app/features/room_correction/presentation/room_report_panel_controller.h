/*
 * Declares the object a QML panel binds to and the set of number lists it passes on to a chart.
 * Writing report, localeName or channel drives the read-only properties: a new report refreshes
 * curves and texts, a new locale the texts, a new channel the curves. The curves travel as a
 * QVariantMap, which toVariant() writes and fromVariant() reads back on the chart's side.
 */
#pragma once
#include "app_export.h"
#include "data/models/sound/room_correction_report.h"
#include <QJsonObject>
#include <QObject>
#include <QVariantMap>
#include <qqmlregistration.h>

class MessageCatalogue;

// What one chart set draws.
struct APP_EXPORT RoomReportCurveData {
    // Parallel lists: entry i of a dB list belongs to frequencyHz[i]. The order matters, since the
    // struct is filled by position.
    QList<double> frequencyHz, beforeDb, minimumDb, maximumDb, predictedDb, correctionDb;
    QVariantMap toVariant() const;
    static RoomReportCurveData fromVariant(const QVariantMap& map);
};

// The report panel: the chosen channel's curves and the figures under the
// charts. The channel survives a new report.
class APP_EXPORT RoomReportPanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap report READ report WRITE setReport NOTIFY reportChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)
    Q_PROPERTY(int channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(QVariantMap curves READ curves NOTIFY curvesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY textsChanged)
    Q_PROPERTY(QString qualityText READ qualityText NOTIFY textsChanged)
    Q_PROPERTY(QString peaksText READ peaksText NOTIFY textsChanged)
    Q_PROPERTY(QString safetyText READ safetyText NOTIFY textsChanged)
    Q_PROPERTY(QString inputText READ inputText NOTIFY textsChanged)
    Q_PROPERTY(bool inputCalibrated READ inputCalibrated NOTIFY textsChanged)

public:
    // Average must stay first and Right last, because setChannel() clamps to these two as the
    // range.
    enum Channel { Average, Left, Right };
    Q_ENUM(Channel)
    using QObject::QObject;

    QVariantMap report() const { return m_json; }
    void setReport(const QVariantMap& report);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    int channel() const { return m_channel; }
    void setChannel(int channel);

    // Builds a new map on each read, so a caller that needs several lists should keep the result.
    QVariantMap curves() const { return curveData(m_report.curves, Channel(m_channel)).toVariant(); }
    QString subtitle() const;
    QString qualityText() const { return qualityText(m_report); }
    QString peaksText() const;
    QString safetyText() const { return safetyText(m_report); }
    QString inputText() const;
    bool inputCalibrated() const { return m_report.inputCalibrated; }

    static RoomReportCurveData curveData(const RoomCorrectionCurves& curves, Channel channel);
    // The static forms take a report as argument and so work without a controller; the properties
    // call them with m_report.
    static QString qualityText(const RoomCorrectionReport& r);
    static QString safetyText(const RoomCorrectionReport& r);
    static QString inputText(const RoomCorrectionReport& r, const MessageCatalogue& s);

signals:
    void reportChanged();
    void localeNameChanged();
    void channelChanged();
    void curvesChanged();
    // Also the notify signal of inputCalibrated, which changes only with the report.
    void textsChanged();

private:
    MessageCatalogue catalogue() const;
    // The map as it was set, kept to recognise an equal report; m_report is its parsed form and
    // changes together with it.
    QVariantMap m_json;
    RoomCorrectionReport m_report;
    QString m_localeName = QStringLiteral("en");
    int m_channel = Average;
};
