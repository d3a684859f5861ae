#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the user chose in QQ Music's own song sheet: "album" or "artist"
// (empty for nothing), with the item the sheet passes back, and the song's
// liked state when a press in the sheet changed it.
struct APP_EXPORT QqMusicSongSheetChoice {
    QString entry;
    QJsonObject item;
    std::optional<bool> favorite;
};

// The service's device control as the search results use it: its queue of
// the search's items, its song sheet and its pages. "Not available" until the
// service's client builds a real one.
class APP_EXPORT QqMusicQueueHandOver {
public:
    virtual ~QqMusicQueueHandOver() = default;
    // A QQ Music playback of any screen is still waiting for the player.
    virtual bool hasPendingPlayback() const { return false; }
    // How the service shows an item against what the player plays: "idle",
    // "preparing", "playing" or "paused".
    virtual QString playbackVisualState(const QJsonObject&) const { return QStringLiteral("idle"); }
    // The QQ Music items as they stand; the service builds the player's queue. The player's reply.
    virtual QCoro::Task<Outcome<QJsonObject>> playPlaylist(QList<QJsonObject> items, int currentIndex);
    // The service's own song sheet for an item.
    virtual QCoro::Task<Outcome<QqMusicSongSheetChoice>> showSongActionSheet(QJsonObject item);
    // The service's album page for an item, and its artist page for an artist record.
    virtual QCoro::Task<Outcome<>> openAlbum(QJsonObject item);
    virtual QCoro::Task<Outcome<>> openArtist(QJsonObject artist);
};
