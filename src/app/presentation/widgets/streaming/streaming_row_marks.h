#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

struct StreamingRow;
class MusicProvider;
class StreamingPlaybackHooks;
class StreamingPlayFeedback;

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
// player: the row known by a key of the playing song plays (a row's keys are
// its id and the others its service reads from its record; the player's,
// those its service reads from the track); the pending play's song, until the
// player reports it, is preparing, while the row of the song the player
// really plays keeps its mark. The paused song's row is idle unless the list
// draws paused. A service whose lists read the player otherwise says so with
// its `Reading`.
class APP_EXPORT RegistryRowMarks : public StreamingRowMarks {
    Q_OBJECT
public:
    struct Reading {
        // What the row of the song the player holds paused shows: idle, paused, or playing
        // where a list draws the held song alike either way.
        Mark heldPaused = Mark::Idle;
        // A pending play ends only once the player plays its song with the app's word on it,
        // not when it merely reports the song (a hand-over that shows its song paused first).
        bool pendingEndsWhenPlaying = false;
        // The player's song outranks a pending play: a wait for the song that plays already
        // ends at once, and a tap on it again shows it playing, not preparing.
        bool playerOutranksPending = false;
        // A pending row is known by all its keys (its id and its record's), so the player's report
        // of the song by any of them ends the wait.
        bool pendingByRowKeys = false;
    };

    // Marks nothing until `useMusic` names the player (a list built before its page has it).
    explicit RegistryRowMarks(QObject* parent = nullptr);
    RegistryRowMarks(const MusicProvider& music, const StreamingPlaybackHooks& hooks, QObject* parent = nullptr);

    // The player and the service's hooks the marks read; either null: nothing is marked.
    void useMusic(const MusicProvider* music, const StreamingPlaybackHooks* hooks);
    void setReading(Reading reading);
    void setShowsPaused(bool shows);
    // A play was handed over for `songId`; none: no play is pending.
    void setPending(std::optional<QString> songId);
    // A play was handed over for the song known by any of `keys`; empty: none is pending.
    void setPendingKeys(QStringList keys);
    // The pending play is the feedback's (its pending row id), and once the player has
    // that song the feedback's pending window ends. Null: the marks follow no feedback.
    void followFeedback(StreamingPlayFeedback* feedback);
    // The feedback's pending play is of `row`: with `pendingByRowKeys` it waits for any of the row's keys.
    void pendRow(const StreamingRow& row);
    Mark markFor(const StreamingRow& row) const override;
    // The playing song's id when the player plays one of this service's songs.
    std::optional<QString> playingSongId() const;
    // Whether the player plays the song known by `key` among `hooks`' service's songs, with no
    // hand-over still waiting for the app's word.
    static bool plays(const MusicProvider& music, const StreamingPlaybackHooks& hooks, const QString& key);
    // The keys a row goes by: its id and those its service reads from its record.
    static QStringList rowKeys(const StreamingRow& row, const StreamingPlaybackHooks& hooks);
    // Whether the player holds (playing or paused) the song known by any of `keys` among `hooks`'
    // service's songs: a song is known by what the player reports of it, never by its title.
    static bool holds(const MusicProvider& music, const StreamingPlaybackHooks& hooks, const QStringList& keys);
    // As plays(), by any of `keys`.
    static bool plays(const MusicProvider& music, const StreamingPlaybackHooks& hooks, const QStringList& keys);

signals:
    // The player has the pending song (by `key`, as the reading says): the pending play is over
    // here, and the service's play path may end its own wait.
    void pendingReached(const QString& key);

private:
    void readPlayer();
    QStringList keysOf(const StreamingRow& row) const;
    // Ends the pending play when the player has its song; true when it did.
    bool endIfReached();

    QPointer<const MusicProvider> m_music;
    const StreamingPlaybackHooks* m_hooks = nullptr;
    QMetaObject::Connection m_follow;
    QPointer<StreamingPlayFeedback> m_feedback;
    Reading m_reading;
    QStringList m_pending;
    // The feedback's pending id `m_pending` holds the row keys of (`pendRow`); empty: none.
    QString m_pendedRowId;
    QStringList m_playing;  // the keys of the player's song, when it is one of this service's
    bool m_isPlaying = false;
};
