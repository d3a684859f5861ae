#pragma once
#include "app_export.h"
#include "data/models/library/local_library_action_result.h"
#include "data/models/library/local_collection_scope.h"
#include "data/models/library/music_model.h"
#include "presentation/widgets/library/collection_actions.h"
#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

// What the song actions of every library screen ask of the current player:
// play next, the play queue, a device playlist, the favourite flag, removal
// from the library and file deletion. The app's implementation sends them
// over the command families; tests answer from a script. The root owns one,
// so the removals in flight are counted across every screen.
class APP_EXPORT LibrarySongActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DeviceLibrarySongActions.")
public:
    struct Capabilities {
        bool playNext = false;
        bool remove = false;
        bool deleteFile = false;
    };

    using QObject::QObject;

    // The current player's serial; none without one.
    virtual std::optional<QString> currentDeviceSn() const = 0;
    virtual bool isPrimaryControlAvailable() const = 0;
    virtual bool isWebSocketConnected() const = 0;
    // What the player has declared so far; none before it was read.
    virtual std::optional<Capabilities> knownCapabilities() const = 0;
    // A read of the declaration; none when it could not be read.
    virtual QCoro::Task<std::optional<Capabilities>> probeCapabilities() = 0;
    virtual QCoro::Task<LocalLibraryActionResult> removeSong(MusicModel song, QString expectedSn, bool deleteFile,
                                                             QString clientCommandId, bool confirmContainerDeletion) = 0;
    virtual QCoro::Task<LocalLibraryActionResult> playNext(MusicModel song, QString expectedSn) = 0;
    virtual QCoro::Task<bool> addToQueue(MusicModel song) = 0;
    virtual QCoro::Task<bool> addToCustomPlaylist(int playlistId, MusicModel song) = 0;
    virtual QCoro::Task<bool> collect(bool favorite, MusicModel song) = 0;
    // The playback state's track takes the confirmed flag when it is this song.
    virtual void showFavorite(const MusicModel& song, bool favorite) = 0;
    // The album or artist actions, bound to the current player.
    virtual std::unique_ptr<CollectionActions> collectionActions(LocalCollectionScope scope) = 0;

    // The serial names the current player, which takes commands now.
    bool isCurrentDevice(const QString& sn) const;
    // One removal per player and song at a time: false when one runs already.
    bool beginRemoval(const QString& key) {
        if (m_removals.contains(key)) return false;
        m_removals.insert(key);
        return true;
    }
    void endRemoval(const QString& key) { m_removals.remove(key); }

signals:
    // A favourite change the player confirmed or refused later, over the realtime link.
    void collectSucceeded(const QString& songName, bool isFavorite);
    void collectFailed(const QString& songName, bool restoreFavorite);

private:
    QSet<QString> m_removals;
};
