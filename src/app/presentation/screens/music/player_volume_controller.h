#pragma once
#include "app_export.h"
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

// The volume row's numbers: the slider range capped by the user's volume
// limit, the shown value and its label, in dB or as the raw 0…64 number.
// The page feeds it the device settings' texts as they arrive.
class APP_EXPORT PlayerVolumeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool linear READ linear WRITE setLinear NOTIFY changed)
    Q_PROPERTY(QString currentVolume READ currentVolume WRITE setCurrentVolume NOTIFY changed)
    Q_PROPERTY(QString maxVolumeLimit READ maxVolumeLimit WRITE setMaxVolumeLimit NOTIFY changed)
    Q_PROPERTY(double minimum READ minimum NOTIFY changed)
    Q_PROPERTY(double maximum READ maximum NOTIFY changed)
    Q_PROPERTY(double fullScale READ fullScale NOTIFY changed)
    Q_PROPERTY(double value READ value NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)

public:
    using QObject::QObject;

    bool linear() const { return m_linear; }
    void setLinear(bool linear);
    QString currentVolume() const { return m_currentVolume; }
    void setCurrentVolume(const QString& text);
    QString maxVolumeLimit() const { return m_maxVolumeLimit; }
    void setMaxVolumeLimit(const QString& text);

    double minimum() const { return m_linear ? 0 : -64; }
    double maximum() const;
    double fullScale() const { return m_linear ? 64 : 0; }
    double value() const;
    QString label() const { return formatLabel(m_linear, value()); }

    static QString formatLabel(bool linear, double value);
    // The raw device volume for a shown value.
    Q_INVOKABLE double rawFromDisplay(double displayValue) const;
    // The raw volume one step away, or -1 when the step would change nothing.
    Q_INVOKABLE double rawAfterStep(int step) const;

signals:
    void changed();

private:
    bool m_linear = false;
    QString m_currentVolume;
    QString m_maxVolumeLimit;
};
