#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

struct StreamingRow;
class MusicProvider;
class StreamingPlaybackHooks;

// Which of a service's rows the player plays now, or is about to.
class APP_EXPORT StreamingRowMarks : public QObject {
    Q_OBJECT
public:
    // Paused: the player holds the row's song; lists that draw it differently from idle ask for it.
    enum class Mark { Idle, Preparing, Playing, Paused };
    using QObject::QObject;
    virtual Mark markFor(const StreamingRow& row) const = 0;
    static QString name(Mark mark);

signals:
    void changed();
};

// The marks as the registry's playback hooks of one service read the
// player: the row whose id is the playing song's id plays; the pending play's
// song, until the player reports it, is preparing, and no other row plays
// meanwhile. The paused song's row is idle unless the list draws paused.
class APP_EXPORT RegistryRowMarks : public StreamingRowMarks {
    Q_OBJECT
public:
    RegistryRowMarks(const MusicProvider& music, const StreamingPlaybackHooks& hooks, QObject* parent = nullptr);

    // A play was handed over for `songId`; none: no play is pending.
    void setPending(std::optional<QString> songId);
    void setShowsPaused(bool shows);
    Mark markFor(const StreamingRow& row) const override;
    // The playing song's id when the player plays one of this service's songs.
    std::optional<QString> playingSongId() const;

private:
    void follow();

    QPointer<const MusicProvider> m_music;
    const StreamingPlaybackHooks& m_hooks;
    std::optional<QString> m_pending;
    std::optional<QString> m_playing;
    bool m_isPlaying = false;
    bool m_showsPaused = false;
};
