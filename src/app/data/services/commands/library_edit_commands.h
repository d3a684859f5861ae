#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/local_library_action_result.h"
#include "data/models/library/music_model.h"
#include <QCoroTask>
#include <QObject>
#include <optional>

class DeviceCommandTransport;

// The user's playlists (HTTP first, the WebSocket when HTTP is impossible or
// fails) and the device library's own edits (HTTP only, only when declared).
// A library edit meant for one player is never sent to another: the serial is
// checked, normalised, before and after the capability wait.
class APP_EXPORT LibraryEditCommands : public QObject {
    Q_OBJECT
public:
    explicit LibraryEditCommands(DeviceCommandTransport& transport, QObject* parent = nullptr);

    QCoro::Task<Outcome<>> addMusicToCustomPlaylist(int playlistId, QString songPath, int trackId, bool preferHttp = true);
    QCoro::Task<Outcome<>> removeMusicFromCustomPlaylist(QString songPath, int trackId, bool preferHttp = true);
    // `operation`: "add" (create), "update" (rename, with `oldName`) or "delete".
    QCoro::Task<Outcome<>> updateCustomPlaylist(QString operation, QString playlistId, QString name, QString oldName = {},
                                           bool preferHttp = true);
    QCoro::Task<LocalLibraryActionResult> removeLocalLibrarySong(MusicModel song, std::optional<QString> expectedSn,
                                                                 QString clientCommandId = {},
                                                                 bool confirmContainerDeletion = false,
                                                                 bool deletePhysicalFile = false);
    QCoro::Task<LocalLibraryActionResult> playLocalLibrarySongNext(MusicModel song, std::optional<QString> expectedSn);
    bool supportsLocalLibraryActions() const;
    QCoro::Task<Outcome<>> editSongInformation(QString album, QString artist, QString musicStyle, QString songPath,
                                          QString title, int trackId);
    bool supportsEditSongInformation() const;

private:
    bool isExpectedDevice(const std::optional<QString>& expectedSn) const;

    DeviceCommandTransport& m_transport;
};
