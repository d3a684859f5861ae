#pragma once
#include "app_export.h"
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
struct ThirdPartyMusicInfo;

// The one NetEase song between a tap and the player's report of it: what a
// drawn item compares itself with to show "preparing". It ends by an id-checked
// clear (a late clear of an older play never ends a newer one) or after 30 s.
struct APP_EXPORT NetEasePendingPlayback {
    qint64 id = 0;
    QString songId;  // trimmed, never empty
    QString title;
    QString artist;  // may be empty
    // The song id decides when given (case-sensitive); else the title and,
    // when both have one, the artist (ignoring case).
    bool matches(const QString& songId, const QString& title, const QString& artist = {}) const;
};

class APP_EXPORT NetEasePlaybackFeedback final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kExpiryMs = 30'000;

    explicit NetEasePlaybackFeedback(Clock& clock, QObject* parent = nullptr);
    ~NetEasePlaybackFeedback() override;

    // A blank song id changes nothing and answers the last id handed out.
    qint64 begin(const QString& songId, const QString& title, const QString& artist = {});
    // With an id, only the pending item of that id ends.
    void clear(std::optional<qint64> id = std::nullopt);
    bool matches(const QString& songId, const QString& title, const QString& artist = {}) const;
    const std::optional<NetEasePendingPlayback>& pending() const { return m_pending; }
    // The player reports what it plays: the pending song, once it is NetEase's, ends.
    void confirmPlaying(const std::optional<ThirdPartyMusicInfo>& track);

signals:
    void changed();

private:
    Clock& m_clock;
    std::optional<NetEasePendingPlayback> m_pending;
    std::unique_ptr<ClockTimer> m_expiry;
    qint64 m_lastId = 0;
};
