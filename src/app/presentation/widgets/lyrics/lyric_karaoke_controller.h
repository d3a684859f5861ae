#pragma once
#include "app_export.h"
#include "core/async/clock.h"
#include "core/async/queued_signal_wait.h"
#include "data/models/playback/karaoke_state.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

// The karaoke of the song a streaming app plays on the player: its state as
// the player last answered it, the mode switch and the guide vocal's level.
// The player decides; this shows what it says and puts the former state back
// when it refuses. A state still switching is read again after 1 s, at most
// three times, so the button does not stay dead for the rest of the song.
class APP_EXPORT LyricKaraokeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LyricsPageController* page READ page WRITE setPage NOTIFY pageChanged REQUIRED)
    // The application is in the foreground; a return reads the state again.
    Q_PROPERTY(bool inForeground READ inForeground WRITE setInForeground NOTIFY inForegroundChanged)
    // The action bar's button shows only for an available state.
    Q_PROPERTY(bool available READ available NOTIFY stateChanged)
    // A switch or a level change is under way: nothing takes taps.
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString effectiveMode READ effectiveModeWire NOTIFY stateChanged)
    // One map per sheet row: mode (wire text), labelKey, supported, current, enabled.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY stateChanged)
    Q_PROPERTY(bool volumeShown READ volumeShown NOTIFY stateChanged)
    Q_PROPERTY(QString volumeText READ volumeText NOTIFY stateChanged)
    Q_PROPERTY(bool canDecreaseVolume READ canDecreaseVolume NOTIFY stateChanged)
    Q_PROPERTY(bool canIncreaseVolume READ canIncreaseVolume NOTIFY stateChanged)

public:
    static constexpr qint64 kSwitchingRereadMs = 1000;
    static constexpr int kMaxSwitchingRereads = 3;

    struct Identity {
        QString songId;
        QString sourcePackage;
        QString key() const { return sourcePackage + u'|' + songId; }
        bool operator==(const Identity&) const = default;
    };
    // The playing song as the player's karaoke knows it; none for a song no
    // streaming app plays.
    static std::optional<Identity> identityOf(const MusicProvider& music);

    struct Row {
        KaraokeMode mode;
        bool supported;
    };
    // All three modes in order; only the supported ones where the song's service asks so.
    static QList<Row> rowsOf(const StreamingPlaybackHookSet& hooks, const KaraokeState& state);
    struct VolumePercent {
        int lowest;
        int highest;
        int shown;
    };
    static VolumePercent volumePercentOf(const KaraokeState& state);
    // The level sent for `level`: whole tenths within the state's limits.
    static double levelToSend(const KaraokeState& state, double level);

    explicit LyricKaraokeController(QObject* parent = nullptr);
    ~LyricKaraokeController() override;

    LyricsPageController* page() const { return m_page; }
    void setPage(LyricsPageController* page);
    bool inForeground() const { return m_inForeground; }
    void setInForeground(bool foreground);
    const std::optional<KaraokeState>& state() const { return m_state; }
    bool available() const { return m_state && m_state->availability == KaraokeAvailability::available; }
    bool busy() const { return m_state && (m_state->switching || m_state->localVolumeAdjusting); }
    QString effectiveModeWire() const;
    QVariantList rows() const;
    bool volumeShown() const;
    QString volumeText() const;
    bool canDecreaseVolume() const;
    bool canIncreaseVolume() const;
    bool rereadPending() const { return m_rereadTimer && m_rereadTimer->isActive(); }

    // After the page's first frame: follows the playing song from now on.
    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh(bool force);
    // The karaoke button: a fresh state, then the sheet when karaoke is available.
    Q_INVOKABLE void showControls();
    Q_INVOKABLE void selectMode(const QString& wire);
    Q_INVOKABLE void increaseVolume();
    Q_INVOKABLE void decreaseVolume();

    QCoro::Task<> refreshForCurrentPlayback(bool force);
    QCoro::Task<> setMode(KaraokeMode mode);
    QCoro::Task<> setGuideVocalVolume(double level);

signals:
    void pageChanged();
    void inForegroundChanged();
    void stateChanged();
    void sheetRequested();
    void switchFailed();
    void volumeFailed();
    // A state request ended (those waiting on the same song go on).
    void stateRequestFinished();

private:
    void followMusic();
    void setState(std::optional<KaraokeState> state);
    // Schedules a re-read while the player says it is still switching.
    void watchSwitching();
    std::optional<Identity> currentIdentity() const;
    LyricSource* source() const;
    QCoro::Task<> openControls();

    QPointer<LyricsPageController> m_page;
    QPointer<MusicProvider> m_music;
    bool m_started = false;
    bool m_inForeground = true;
    std::optional<KaraokeState> m_state;
    std::optional<QString> m_identityKey;
    std::optional<QString> m_requestKey;
    int m_generation = 0;
    int m_switchingRereads = 0;
    std::unique_ptr<ClockTimer> m_rereadTimer;  // on the page's clock
    QueuedResumptions m_waits;
};
