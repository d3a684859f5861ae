#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class MusicProvider;
Q_MOC_INCLUDE("providers/music_provider.h")

// The now-playing page's one clock. While the player's fast progress tick
// runs, a slower step (the backdrop drift) is taken on one of its ticks, so
// the page draws one frame a tick and never a second one between two ticks;
// with no such tick (paused, nothing playing, the 1 s tick of an older player,
// no player) the page's own timer steps instead (`ownTimerRunning`, `ownTick`).
class APP_EXPORT PlaybackFrameClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Optional: a page without a player steps on its own timer alone.
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY musicChanged)
    Q_PROPERTY(int stepMs READ stepMs WRITE setStepMs NOTIFY stepMsChanged)
    // Whether anyone sees what it moves; no steps otherwise.
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY stateChanged)
    Q_PROPERTY(bool followsProgress READ followsProgress NOTIFY stateChanged)
    Q_PROPERTY(bool ownTimerRunning READ ownTimerRunning NOTIFY stateChanged)

public:
    using QObject::QObject;

    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    int stepMs() const { return m_stepMs; }
    void setStepMs(int ms);
    bool running() const { return m_running; }
    void setRunning(bool running);
    bool followsProgress() const { return m_following; }
    bool ownTimerRunning() const { return m_running && !m_following; }

    // One beat of the page's own timer.
    Q_INVOKABLE void ownTick();

signals:
    void musicChanged();
    void stepMsChanged();
    void stateChanged();
    void step();

private:
    void refresh();
    void onProgressTick();

    QPointer<MusicProvider> m_music;
    int m_stepMs = 200;
    bool m_running = false;
    bool m_following = false;
    // Progress time gathered towards the next step.
    qint64 m_gatheredMs = 0;
};
