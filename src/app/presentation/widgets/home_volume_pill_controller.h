#pragma once
#include "app_export.h"
#include "presentation/widgets/player_volume_source.h"
#include <QObject>
#include <QPointer>
#include <memory>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;
class PlayerVolumeController;

// The shell's volume pill: the player's volume in raw steps or dB, capped by
// its limit, changed by the slider and the minus and plus steps. Until both
// the volume and the limit have been read, only decreases go through and each
// attempt asks the player again: an unknown limit must not let "+" run to full
// scale. A refusal shows one toast per interaction. Beside the volume sits the
// music mute of the current output: usable only while the pill is active, it
// shows what the player confirmed, and its state is read every 2 s meanwhile.
class APP_EXPORT HomeVolumePillController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerVolumeSource* source READ source WRITE setSource NOTIFY sourceChanged REQUIRED)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(bool volumeKnown READ volumeKnown NOTIFY changed)
    Q_PROPERTY(bool rawMode READ rawMode NOTIFY changed)
    Q_PROPERTY(double minimum READ minimum NOTIFY changed)
    Q_PROPERTY(double scaleTop READ scaleTop NOTIFY changed)
    // The highest value a change may reach: the limit, or the value itself while unknown.
    Q_PROPERTY(double limit READ limit NOTIFY changed)
    Q_PROPERTY(double value READ value NOTIFY changed)
    // "37" in raw steps, "-27dB" in dB.
    Q_PROPERTY(QString label READ label NOTIFY changed)
    // Open, on screen, the player usable and the app in the foreground; set by the page.
    Q_PROPERTY(bool muteActive READ muteActive WRITE setMuteActive NOTIFY muteActiveChanged)
    Q_PROPERTY(bool musicMuted READ musicMuted NOTIFY changed)
    Q_PROPERTY(bool muteEnabled READ muteEnabled NOTIFY changed)
    // Drawn dim when it cannot be used, except while a change runs.
    Q_PROPERTY(bool muteDimmed READ muteDimmed NOTIFY changed)

public:
    static constexpr qint64 kRepeatMs = 180;
    static constexpr qint64 kMutePollMs = 2000;

    explicit HomeVolumePillController(QObject* parent = nullptr);
    explicit HomeVolumePillController(Clock& clock, QObject* parent = nullptr);
    ~HomeVolumePillController() override;

    PlayerVolumeSource* source() const { return m_source; }
    void setSource(PlayerVolumeSource* source);
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    bool volumeKnown() const;
    bool rawMode() const;
    double minimum() const;
    double scaleTop() const;
    double limit() const;
    double value() const;
    QString label() const;
    static QString formatLabel(bool rawMode, double value);
    bool muteActive() const { return m_muteActive; }
    void setMuteActive(bool active);
    bool musicMuted() const;
    bool muteEnabled() const;
    bool muteDimmed() const;

    // A press or hold begins: a refusal may toast again.
    Q_INVOKABLE void beginInteraction();
    // Whether a change may go ahead; a refusal toasts once per interaction.
    Q_INVOKABLE bool canAdjust();
    // One step of minus (−1) or plus (+1); nothing at either end.
    Q_INVOKABLE void step(int direction);
    // A slider value to show and send.
    Q_INVOKABLE void choose(double displayValue);
    // A held minus: one step now, then one every 180 ms until stopRepeat().
    Q_INVOKABLE void startRepeat(int direction);
    Q_INVOKABLE void stopRepeat();
    // Asks the player for the other mute state; a failure toasts unless the
    // pill closed or another player became current meanwhile.
    Q_INVOKABLE void toggleMute();

signals:
    void sourceChanged();
    void expandedChanged();
    void changed();
    void muteActiveChanged();
    // A text for a 2 s toast: the player's own message, else a catalogue key.
    void toastRequested(const QString& message, bool isCatalogueKey);

private:
    QPointer<PlayerVolumeSource> m_source;
    Clock& m_clock;
    std::unique_ptr<PlayerVolumeController> m_volume;
    std::unique_ptr<ClockTimer> m_repeat;
    std::unique_ptr<ClockTimer> m_mutePoll;
    int m_repeatDirection = 0;
    bool m_expanded = false;
    bool m_muteActive = false;

    void syncMutePoll();
    void pollMute();
};
