#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// An Apple Music song as its device control takes it.
struct APP_EXPORT AppleMusicQueueTrack {
    QString id;
    QString type = QStringLiteral("songs");
    QString title;
    QString subtitle;
    QString artistName;
    QString albumName;
    QString artworkUrl;
    QString targetUrl;
    QString durationText;
    qint64 durationMs = 0;
    QString playableSongId;
    bool playabilityKnown = false;
    bool hasPlayParameters = false;
    bool isPlayable = true;

    bool operator==(const AppleMusicQueueTrack&) const = default;
    QString resolvedSongId() const {
        return playableSongId.trimmed().isEmpty() ? id.trimmed() : playableSongId.trimmed();
    }
};

enum class AppleMusicLoginStatus { LoggedIn, LoggedOut, Timeout, Unknown };

// The search hits as the service's own queue, for a player that cannot keep
// its queue. "Not available" until the service's client builds a real one.
class APP_EXPORT AppleMusicQueueHandOver {
public:
    virtual ~AppleMusicQueueHandOver() = default;
    // The player's Apple Music sign-in.
    virtual QCoro::Task<Outcome<AppleMusicLoginStatus>> checkLogin();
    // "am-" + microseconds + "-" + a running number.
    virtual QString nextRequestId();
    // The player's reply to the queue.
    virtual QCoro::Task<Outcome<QJsonObject>> playPlaylistFromTracks(QList<AppleMusicQueueTrack> tracks,
                                                                     QString source, int startIndex,
                                                                     QString requestId);

private:
    int m_requests = 0;
};
