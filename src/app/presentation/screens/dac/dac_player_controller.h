#pragma once
#include "app_export.h"
#include "presentation/screens/dac/dac_player_display.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_playback_provider.h"
#include "providers/dac_volume_provider.h"
#include <QObject>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

class MusicProvider;

// The DAC's now-playing page: what the DAC reports of its track, format,
// position and volume (with the app's streaming record standing in where the
// DAC plays a stream it says little about), and its transport. The page's own
// values are the dragged progress and volume.
class APP_EXPORT DacPlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DacDeviceProvider* dac READ dac WRITE setDac NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(DacPlaybackProvider* dacPlayback READ dacPlayback WRITE setDacPlayback NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(DacVolumeProvider* dacVolume READ dacVolume WRITE setDacVolume NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    // The language the service's quality words are shown in ("en", "zh_TW").
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    // The streaming service's logo (a file of images/svg/), or empty.
    Q_PROPERTY(QString logo READ logo NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artist READ artist NOTIFY changed)
    Q_PROPERTY(QString artworkUrl READ artworkUrl NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(QString formatText READ formatText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(bool seekEnabled READ seekEnabled NOTIFY changed)
    Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(double volume READ volume NOTIFY changed)
    Q_PROPERTY(QString dbLabel READ dbLabel NOTIFY changed)
    Q_PROPERTY(bool muted READ muted NOTIFY changed)

public:
    explicit DacPlayerController(QObject* parent = nullptr);

    DacDeviceProvider* dac() const { return m_dac; }
    void setDac(DacDeviceProvider* dac);
    DacPlaybackProvider* dacPlayback() const { return m_playback; }
    void setDacPlayback(DacPlaybackProvider* playback);
    DacVolumeProvider* dacVolume() const { return m_volume; }
    void setDacVolume(DacVolumeProvider* volume);

    MusicProvider* music() const;
    void setMusic(MusicProvider* music);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& localeName);

    QString headerText() const { return m_display.header; }
    QString logo() const { return m_display.logo; }
    QString title() const { return m_display.title; }
    QString artist() const { return m_display.artist; }
    QString artworkUrl() const { return m_display.artworkUrl; }
    QString badge() const { return m_display.badge; }
    QString formatText() const { return m_display.formatText; }
    const DacPlayerDisplay& display() const { return m_display; }
    double progress() const;
    QString positionText() const;
    QString durationText() const;
    bool seekEnabled() const;
    bool canPrevious() const { return linked() && state().can(DacPlaybackState::kCapPrevious); }
    bool canNext() const { return linked() && state().can(DacPlaybackState::kCapNext); }
    bool playing() const { return state().isPlaying(); }
    double volume() const;
    QString dbLabel() const;
    bool muted() const { return m_volume && m_volume->muted(); }

    // 0 or less, or none: "00:00"; minutes are not capped (4 500 000 ms → "75:00").
    static QString formatTime(std::optional<qint64> ms);

    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    // A drag moves the thumb and the position label only; its release seeks once.
    Q_INVOKABLE void dragProgress(double value);
    Q_INVOKABLE void releaseProgress(double value);
    Q_INVOKABLE void dragVolume(double value);
    Q_INVOKABLE void commitVolume(double value);
    Q_INVOKABLE void toggleMuted();

signals:
    void collaboratorsChanged();
    void changed();

private:
    const DacPlaybackState& state() const;
    // Decides what the page shows again, logs a changed decision and notifies.
    void redecide();
    bool linked() const { return m_dac && m_dac->isConnected() && m_dac->hasSession(); }
    void startDetached(QCoro::Task<bool> task, const char* what);
    QCoro::Task<> runVolume(double value);

    QPointer<DacDeviceProvider> m_dac;
    QPointer<DacPlaybackProvider> m_playback;
    QPointer<DacVolumeProvider> m_volume;
    QPointer<MusicProvider> m_music;
    QString m_localeName;
    DacPlayerDisplay m_display;
    QString m_lastDecision;
    std::optional<double> m_pendingProgress;
    std::optional<double> m_pendingVolume;
    quint64 m_volumeSerial = 0;
};
