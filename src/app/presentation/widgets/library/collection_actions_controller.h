#pragma once
#include "app_export.h"
#include "core/async/queued_signal_wait.h"
#include "presentation/widgets/library/library_song_actions.h"
#include "presentation/widgets/library/playlist_list_source.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

// The actions sheet of one album or artist: it reads the collection's state
// from the player, then adds all of its songs to the play queue or a device
// playlist, favourites the album (follows the artist) or removes the songs
// from the library, one action at a time. Entries are usable only with a
// group read and while the player the sheet was opened for is still current.
class APP_EXPORT CollectionActionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibrarySongActions* actions READ actions WRITE setActions NOTIFY changed REQUIRED)
    Q_PROPERTY(bool isArtist READ isArtist NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString artist READ artist NOTIFY changed)
    // The group's count once read, the caller's before.
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The catalogue key of the status row's message; empty without one.
    Q_PROPERTY(QString statusKey READ statusKey NOTIFY changed)
    Q_PROPERTY(bool entriesEnabled READ entriesEnabled NOTIFY changed)
    Q_PROPERTY(bool favoriteEnabled READ favoriteEnabled NOTIFY changed)
    Q_PROPERTY(bool selected READ selected NOTIFY changed)
    // The batch playlist sheet reads the player's playlists through the collection's own request.
    Q_PROPERTY(PlaylistListSource* playlistSource READ playlistSource CONSTANT)

public:
    explicit CollectionActionsController(QObject* parent = nullptr);
    ~CollectionActionsController() override;

    LibrarySongActions* actions() const { return m_actions; }
    void setActions(LibrarySongActions* actions);
    bool isArtist() const { return m_artistScope; }
    QString name() const { return m_name; }
    QString artist() const { return m_artist; }
    int count() const { return int(m_group ? m_group->count : m_songCount); }
    QString statusKey() const { return m_status.isEmpty() ? QString() : statusMessageKey(m_status, m_artistScope); }
    bool entriesEnabled() const;
    bool favoriteEnabled() const { return entriesEnabled() && m_group->selected.has_value(); }
    bool selected() const { return m_group && m_group->selected.value_or(false); }
    PlaylistListSource* playlistSource() const { return m_playlistSource; }

    // The message of a status code.
    static QString statusMessageKey(const QString& status, bool artistScope);
    struct Message {
        QString key;
        QVariantList args;
    };
    // What an applied action tells the user.
    static Message resultMessage(LocalAlbumAction action, const LocalAlbumActionResult& result, bool artistScope,
                                 const QString& artistName, const QString& playlistName);

    // Opens for an album (its name and artist) or an artist (name only) and reads its group.
    Q_INVOKABLE void open(bool artistScope, const QString& name, const QString& artist, int songCount);
    // The status row's refresh button.
    Q_INVOKABLE void refresh();
    // "append", "assign", "favorite" or "remove".
    Q_INVOKABLE void execute(const QString& action);
    // The playlist sheet's answer for an assignment: a playlist, or an empty map when dismissed.
    Q_INVOKABLE void playlistAnswered(const QVariantMap& playlist);

signals:
    void changed();
    void toastRequested(const QString& key, const QVariantList& args);
    // The batch playlist sheet, over playlistSource(), for `count` songs.
    void playlistPickerRequested(int count);
    void closeRequested();
    // The library may have changed. `selectedKnown`/`selected`: the collection's
    // favourite (follow) state the player now reports; `reload`: the caller reads
    // its list again (the catalogue changed, or the outcome is unknown).
    void libraryChanged(bool selectedKnown, bool selected, bool reload);
    void playlistChosen();

private:
    QCoro::Task<> read();
    QCoro::Task<> run(LocalAlbumAction action);
    bool stillServes() const { return m_collection && m_collection->isCurrentDevice(); }

    QPointer<LibrarySongActions> m_actions;
    std::unique_ptr<CollectionActions> m_collection;
    bool m_artistScope = false;
    QString m_name;
    QString m_artist;
    qint64 m_songCount = 0;
    std::optional<LocalAlbumActionResult> m_group;
    QString m_status;
    bool m_running = false;
    quint64 m_readGeneration = 0;
    QVariantMap m_chosenPlaylist;
    QueuedResumptions m_waits;
    PlaylistListSource* m_playlistSource;
};
