#pragma once
#include "app_export.h"
#include "presentation/widgets/player_volume_source.h"
#include <QPointer>
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

// The volume row's numbers: the slider range capped by the user's volume
// limit, the shown value and its label, in dB or as the raw 0…64 number.
// With a `source` it follows the player's volume and sends the row's changes
// there; without one the texts are fed as they arrive.
class APP_EXPORT PlayerVolumeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerVolumeSource* source READ source WRITE setSource NOTIFY sourceChanged)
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

    PlayerVolumeSource* source() const { return m_source; }
    void setSource(PlayerVolumeSource* source);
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
    // The slider moved to `displayValue`: shown at once, sent to the player with `send`.
    Q_INVOKABLE void choose(double displayValue, bool send);
    // One step of the minus or plus button (or the wheel); nothing at either end.
    Q_INVOKABLE void step(int step);

signals:
    void changed();
    void sourceChanged();

private:
    void readSource();

    QPointer<PlayerVolumeSource> m_source;
    bool m_linear = false;
    QString m_currentVolume;
    QString m_maxVolumeLimit;
};
