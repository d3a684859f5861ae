#pragma once
#include "app_export.h"
#include "presentation/widgets/player_volume_source.h"
#include <QPointer>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// The player's volume as every volume control shows it: the slider range
// capped by the user's volume limit, the shown value and its label, in dB or
// as the raw 0…64 number. With a `source` it follows the player's volume and
// sends the changes there; without one the texts are fed as they arrive. A
// change goes ahead only where the player's output can change the volume;
// a refusal says why once per interaction. A key held past the long-press
// time keeps stepping at the slider's ramp pace until released.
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
    // A key held past the long press steps on at the hold's pace.
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)
    // The catalogue key a refusal shows when the player gives no reason.
    Q_PROPERTY(QString refusalFallbackKey MEMBER m_refusalFallbackKey NOTIFY changed)

public:
    // The long press of a key, and the hold's pace: the slider's ramp of 14 units a second.
    static constexpr qint64 kLongPressMs = 500;
    static constexpr double kHoldUnitsPerSecond = 14;

    explicit PlayerVolumeController(QObject* parent = nullptr);
    explicit PlayerVolumeController(Clock& clock, QObject* parent = nullptr);
    ~PlayerVolumeController() override;

    bool holding() const { return m_holding; }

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
    // The label of a value the slider shows while it moves.
    Q_INVOKABLE QString labelFor(double displayValue) const { return formatLabel(m_linear, displayValue); }
    // The same with the unit apart ("-24 db"), as the Devices tab writes it.
    Q_INVOKABLE QString spacedLabelFor(double displayValue) const;

    // A press or hold begins: a refusal may say why again.
    Q_INVOKABLE void beginInteraction() { m_refusalShown = false; }
    // Whether a change may go ahead now. A state not read yet does not block;
    // a locked output (DSD, fixed or direct) refuses and says why once.
    Q_INVOKABLE bool canAdjust();
    // The raw device volume for a shown value.
    Q_INVOKABLE double rawFromDisplay(double displayValue) const;
    // The raw volume one step away, or -1 when the step would change nothing.
    Q_INVOKABLE double rawAfterStep(int step) const;
    // The slider moved to `displayValue`: shown at once, sent to the player with `send`.
    Q_INVOKABLE void choose(double displayValue, bool send);
    // One step of the minus or plus button (or the wheel); nothing at either end.
    Q_INVOKABLE void step(int step);
    // A key went down: held past the long press it steps on its own until released.
    Q_INVOKABLE void pressStep(int step);
    // The key came up: one step when it was a tap, the end of the hold otherwise.
    Q_INVOKABLE void releaseStep();
    // The press ended elsewhere (the pointer left, the key lost focus): no tap step.
    Q_INVOKABLE void cancelStep();

signals:
    void changed();
    void sourceChanged();
    void holdingChanged();
    // A text for a 2 s toast: the player's own reason, else a catalogue key.
    void toastRequested(const QString& message, bool isCatalogueKey);

private:
    void readSource();
    void startHold();
    void holdTick();
    void endPress();

    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_pressTimer;
    std::unique_ptr<ClockTimer> m_holdTimer;
    std::optional<int> m_pressedStep;
    bool m_holding = false;
    qint64 m_holdStartMs = 0;
    qint64 m_holdSteps = 0;

    QPointer<PlayerVolumeSource> m_source;
    bool m_linear = false;
    QString m_currentVolume;
    QString m_maxVolumeLimit;
    QString m_refusalFallbackKey = QStringLiteral("volumeAdjustNotAllowed");
    bool m_refusalShown = false;
};
