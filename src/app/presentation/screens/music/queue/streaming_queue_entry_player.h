#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/playback/current_playlist_item.h"
#include <QCoroTask>
#include <QList>
#include <QString>

// Plays a queue entry of one streaming app on the player, through that app's
// own device control (which re-sends the queue context the app needs). The
// app answers "not available" until its service builds a real one.
class APP_EXPORT StreamingQueueEntryPlayer {
public:
    explicit StreamingQueueEntryPlayer(QString package) : m_package(std::move(package)) {}
    virtual ~StreamingQueueEntryPlayer() = default;

    // The device app whose entries this one plays ("com.vessany.kugouhifi", …).
    const QString& package() const { return m_package; }
    // `window` is the loaded stretch of the queue, `position` the entry's place in it.
    virtual QCoro::Task<Outcome<>> play(CurrentPlaylistItem entry, QList<CurrentPlaylistItem> window, int position) {
        Q_UNUSED(entry);
        Q_UNUSED(window);
        Q_UNUSED(position);
        co_return Failure{OutcomeKind::Unsupported, QStringLiteral("not available")};
    }

private:
    QString m_package;
};
