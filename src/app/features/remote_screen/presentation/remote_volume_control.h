#pragma once
#include "app_export.h"
#include "presentation/widgets/horizontal_volume_control_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;
class DeviceAudioProvider;

// The remote control screen's volume slider, in dB from −64 up to the
// player's limit, standing upright. The press, drag and climb rules are the
// Home volume slider's (14 dB/s while a press above the level is held, at
// once below it); this adds the opening checks, the step buttons, the fading
// band and the frame timer. Every change goes through the app's one device
// volume path (which drops repeats within 250 ms and keeps only the newest
// pending command).
class APP_EXPORT RemoteVolumeControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("providers/device_audio_provider.h")
    Q_PROPERTY(DeviceAudioProvider* audio READ audio WRITE setAudio NOTIFY collaboratorsChanged REQUIRED)
    // With gradual sliding off, a drag upwards follows the finger directly.
    Q_PROPERTY(bool gradualSliding READ gradualSliding WRITE setGradualSliding NOTIFY collaboratorsChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(double currentVolume READ currentVolume NOTIFY changed)
    Q_PROPERTY(double minVolume READ minVolume NOTIFY changed)
    Q_PROPERTY(double maxVolume READ maxVolume NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    // The translucent band above the fill: the pressed target, or one fading out.
    Q_PROPERTY(double bandVolume READ bandVolume NOTIFY changed)
    Q_PROPERTY(bool bandVisible READ bandVisible NOTIFY changed)
    Q_PROPERTY(bool bandFading READ bandFading NOTIFY changed)

public:
    static constexpr double kTrackHeight = 173;
    static constexpr double kDragThreshold = 8;
    static constexpr double kClimbDbPerSecond = 14;
    static constexpr qint64 kFrameMs = 16;
    static constexpr qint64 kBandFadeMs = 180;
    static constexpr qint64 kVolumeWaitMs = 500;

    explicit RemoteVolumeControl(QObject* parent = nullptr);
    explicit RemoteVolumeControl(Clock& clock, QObject* parent = nullptr);
    ~RemoteVolumeControl() override;

    DeviceAudioProvider* audio() const { return m_audio; }
    void setAudio(DeviceAudioProvider* audio);
    bool gradualSliding() const { return m_gradualSliding; }
    void setGradualSliding(bool on);

    bool isOpen() const { return m_open; }
    double currentVolume() const { return m_current; }
    double minVolume() const { return m_min; }
    double maxVolume() const { return m_max; }
    bool dragging() const { return m_model.dragging(); }
    double bandVolume() const;
    bool bandVisible() const;
    bool bandFading() const { return !m_preview && m_fadingPreview.has_value(); }

    // Fill height of a level on the 173-pixel track.
    Q_INVOKABLE double fillHeight(double volume) const;
    // The level at a point `y` pixels from the track area's top.
    Q_INVOKABLE double volumeAt(double y) const;

    // The panel's volume button: opens (after the player allows it and a
    // level is known) or closes.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void close();
    Q_INVOKABLE void step(double deltaDb);
    // One pointer on the slider; `y` in the track area's pixels, also outside it.
    Q_INVOKABLE void pointerDown(double y);
    Q_INVOKABLE void pointerMove(double y);
    Q_INVOKABLE void pointerUp(double y);
    Q_INVOKABLE void pointerCancel();

    QCoro::Task<> toggleAsync();

signals:
    void collaboratorsChanged();
    void changed();
    // A catalogue key, or (with `key` empty) a text to show as it is.
    void toastRequested(const QString& key, const QString& text);

private:
    // The player's value (0 … 64) to open at; none when the control stays closed.
    QCoro::Task<std::optional<double>> readOpeningVolume(QPointer<DeviceAudioProvider> audio);
    QCoro::Task<> queryCurrentVolumeIfNeeded();
    bool hasUsableCurrentVolume() const;
    double clamp(double volume) const;
    double ratioAt(double y) const;
    void setCurrent(double volume);
    void onModelChanged(double volume);
    void onModelState();
    void rampTick();
    void setPreview(std::optional<double> preview);
    void clearPreview();
    void resetInteraction();
    void send(double volume);

    Clock& m_clock;
    HorizontalVolumeControlModel m_model{m_clock};
    QPointer<DeviceAudioProvider> m_audio;
    bool m_gradualSliding = true;
    bool m_open = false;
    bool m_toggling = false;
    double m_current = -32;
    double m_min = -64;
    double m_max = 0;
    bool m_dragging = false;
    std::optional<double> m_preview;
    std::optional<double> m_fadingPreview;
    std::unique_ptr<ClockTimer> m_rampTimer;
    std::unique_ptr<ClockTimer> m_fadeTimer;
};
