#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_item.h"
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;

// The one QQ Music song shown as preparing: set by a tap, ended by the
// player's report of the song, its refusal, or 30 s. Each mark has a token; an
// older request's answer never ends a newer mark.
class APP_EXPORT QqMusicPlaybackFeedback : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPendingMs = 30'000;
    struct Pending {
        quint64 token = 0;
        QStringList identities;  // by mid, then by id
        bool matches(const QString& songId, const QString& songMid) const;
    };

    explicit QqMusicPlaybackFeedback(Clock& clock);
    ~QqMusicPlaybackFeedback() override;

    // The song's identities by mid and by id that can be built.
    static QStringList songIdentities(const QString& songId, const QString& songMid);
    // The new mark's token; none (and nothing changed) for a song without an
    // identity, or one that is not playable unless `allowIdentityFallback`.
    std::optional<quint64> begin(const QqMusicItem& item, bool allowIdentityFallback = false);
    // The counter as a tap sees it: a mark with a token above it came later.
    quint64 tokenCounter() const { return m_tokens; }
    // Ends the mark of `token` only.
    void clear(quint64 token);
    // Ends the mark only when it was set at or before `counterAtTap` (a tap that set none).
    void clearUpTo(quint64 counterAtTap);
    // Ends any mark (another player became current).
    void clearAll();
    bool matches(const QqMusicItem& item) const;
    bool matches(const QString& songId, const QString& songMid) const;
    const std::optional<Pending>& pending() const { return m_pending; }

signals:
    void changed();

private:
    void end();

    Clock& m_clock;
    std::optional<Pending> m_pending;
    std::unique_ptr<ClockTimer> m_timer;
    quint64 m_tokens = 0;
};
