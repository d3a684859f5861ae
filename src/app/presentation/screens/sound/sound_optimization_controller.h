/*
 * Exposes one cached View to QML through read-only properties that share a single notify signal,
 * so a rebuild updates the whole page together. The writable properties are inputs: the provider
 * and locale lead to a new View, while onTop and inForeground only gate the timed refresh. The
 * page sets the inputs and then calls start(); before that, state changes still show but nothing
 * is polled.
 */
#pragma once
#include "app_export.h"
#include "data/models/sound/room_correction_profile_summary.h"
#include "data/models/sound/sound_processing_state.h"
#include "generated/l10n/message_catalogue.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

// Incomplete here on purpose of the unique_ptr member below: code that destroys the timer needs
// the full type, which the .cpp file includes.
class ClockTimer;
#include "providers/sound_processing_provider.h"

// The sound overview: what the player does with the sound, said in one title
// and one status line, the cards that lead to the editors, and the 2 s status
// refresh that runs only while the page is on top and the app in front.
class APP_EXPORT SoundOptimizationController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SoundProcessingProvider* sound READ sound WRITE setSound NOTIFY soundChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY viewChanged)
    Q_PROPERTY(bool onTop READ onTop WRITE setOnTop NOTIFY refreshInputsChanged)
    Q_PROPERTY(bool inForeground READ inForeground WRITE setInForeground NOTIFY refreshInputsChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool processingActive READ processingActive NOTIFY viewChanged)
    Q_PROPERTY(QString title READ title NOTIFY viewChanged)
    Q_PROPERTY(QString status READ status NOTIFY viewChanged)
    Q_PROPERTY(bool roomEnabled READ roomEnabled NOTIFY viewChanged)
    Q_PROPERTY(QString roomSubtitle READ roomSubtitle NOTIFY viewChanged)
    Q_PROPERTY(bool peqSupported READ peqSupported NOTIFY viewChanged)
    Q_PROPERTY(bool toneEnabled READ toneEnabled NOTIFY viewChanged)
    Q_PROPERTY(QString toneTitle READ toneTitle NOTIFY viewChanged)
    Q_PROPERTY(QString toneSubtitle READ toneSubtitle NOTIFY viewChanged)
    Q_PROPERTY(bool toneActive READ toneActive NOTIFY viewChanged)
    Q_PROPERTY(QString parametricSubtitle READ parametricSubtitle NOTIFY viewChanged)
    Q_PROPERTY(bool parametricActive READ parametricActive NOTIFY viewChanged)

public:
    // In milliseconds, counted from start(); it is the timer's period, not a pause after the
    // previous refresh ended.
    static constexpr int kRefreshIntervalMs = 2'000;

    explicit SoundOptimizationController(QObject* parent = nullptr);
    // Takes the time source from the caller; the other constructor delegates here with the clock
    // shared by pages.
    explicit SoundOptimizationController(Clock& clock, QObject* parent = nullptr);
    // Defined in the .cpp file, where ClockTimer is complete; an inline default would fail to
    // compile in files that see only the forward declaration.
    ~SoundOptimizationController() override;

    SoundProcessingProvider* sound() const { return m_sound; }
    void setSound(SoundProcessingProvider* sound);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    bool onTop() const { return m_onTop; }
    void setOnTop(bool onTop);
    bool inForeground() const { return m_inForeground; }
    void setInForeground(bool foreground);
    bool refreshing() const { return m_refreshing; }

    // What the page shows, from the state and the active room profile.
    struct View {
        bool processingActive = false;
        QString title;
        QString status;
        bool roomEnabled = false;
        QString roomSubtitle;
        bool peqSupported = false;
        // The equalizer switch whatever the mode. With PEQ support, the switch on and mode
        // "parametric", toneEnabled is true, toneActive false and parametricActive true.
        bool toneEnabled = false;
        QString toneTitle;
        QString toneSubtitle;
        bool toneActive = false;
        QString parametricSubtitle;
        bool parametricActive = false;
    };
    // Depends on its arguments alone, so it can be called without a controller, provider or clock.
    static View viewOf(const SoundProcessingState& state, const std::optional<RoomCorrectionProfileSummary>& activeRoom,
                       const MessageCatalogue& s);

    bool processingActive() const { return m_view.processingActive; }
    QString title() const { return m_view.title; }
    QString status() const { return m_view.status; }
    bool roomEnabled() const { return m_view.roomEnabled; }
    QString roomSubtitle() const { return m_view.roomSubtitle; }
    bool peqSupported() const { return m_view.peqSupported; }
    bool toneEnabled() const { return m_view.toneEnabled; }
    QString toneTitle() const { return m_view.toneTitle; }
    QString toneSubtitle() const { return m_view.toneSubtitle; }
    bool toneActive() const { return m_view.toneActive; }
    QString parametricSubtitle() const { return m_view.parametricSubtitle; }
    bool parametricActive() const { return m_view.parametricActive; }

    // After the first frame: one refresh, then one every 2 s while visible.
    Q_INVOKABLE void start();
    // Pull-to-refresh: not guarded; `pullRefreshFinished` ends the indicator.
    Q_INVOKABLE void pullRefresh();
    // The route the EQ card opens, decided by the state the page showed.
    Q_INVOKABLE QString toneCardRoute() const;

signals:
    void soundChanged();
    // Sent after each rebuild without comparing old and new views; it also serves as the
    // notification for localeName.
    void viewChanged();
    void refreshInputsChanged();
    void refreshingChanged();
    void pullRefreshFinished();

private:
    void rebuild();
    void refreshVisibleStatus();

    // Not owned. The pointer clears itself when the provider is destroyed, but that alone triggers
    // no rebuild, so the last view stays.
    QPointer<SoundProcessingProvider> m_sound;
    // Held by reference, so the clock must still exist when start() creates the timer.
    Clock& m_clock;
    QString m_localeName = QStringLiteral("en");
    // This and m_inForeground start true, so a page that never sets them is still refreshed after
    // start().
    bool m_onTop = true;
    bool m_inForeground = true;
    // Set and cleared by the timed refresh only; a pull refresh does not show here.
    bool m_refreshing = false;
    bool m_started = false;
    // Null until start(), then kept for the life of the controller.
    std::unique_ptr<ClockTimer> m_timer;
    // Holds empty texts and false flags until the first rebuild.
    View m_view;
    QMetaObject::Connection m_soundConnection;
};
