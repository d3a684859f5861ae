#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class CoverArtworkSource;
class MusicProvider;
class CurrentDeviceCommands;
class PreferencesPlugin;
class SearchPlayCommands;
class WebSocketService;
struct AppleMusicClients;
class StreamingPlayFeedback;
class StreamingSongActions;

// What the Apple Music pages stand on: the service's clients (the player's
// routes, its tokens, the API client) and the player's realtime channel for
// the tiles' playback frames. Without clients the pages show the sign-in.
class APP_EXPORT AppleMusicScreens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The window's one Apple Music song sheet and playlist picker: the service's, or an idle one
    // without the service (and once the service's is gone), so the window's sheets never read null.
    Q_PROPERTY(AppleMusicSongActionsController* songSheet READ songSheet NOTIFY songSheetChanged)

public:
    AppleMusicScreens(AppleMusicClients* clients, WebSocketService* socket, CurrentDeviceCommands* session = nullptr,
                      QObject* parent = nullptr, AppleMusicSongActionsController* songSheet = nullptr);
    // The root's service, found in the registry.
    static AppleMusicScreens* create(QQmlEngine*, QJSEngine*);

    AppleMusicClients* clients() const { return m_clients; }
    WebSocketService* socket() const { return m_socket; }
    AppleMusicSongActionsController* songSheet() const { return m_songSheet ? m_songSheet.data() : m_idleSheet; }
    // The window's sheet for a song row a section list hands over (its record the song item).
    void openSongSheet(const StreamingRow& row);
    // A page's own sheet runs its entries through the service, as the window's does.
    using SheetAttacher = std::function<void(AppleMusicSongActionsController&)>;
    void useSheetAttacher(SheetAttacher attach) { m_attachSheet = std::move(attach); }
    void attachSheet(AppleMusicSongActionsController& sheet) const {
        if (m_attachSheet) m_attachSheet(sheet);
    }
    // The service's song actions as the registry has them now, which open a row's sheet.
    using SongActionsLookup = std::function<StreamingSongActions*()>;
    void useSongActions(SongActionsLookup lookUp) { m_songActions = std::move(lookUp); }
    // The service's one pending play as the registry has it now, which its list pages share.
    using PendingPlayLookup = std::function<StreamingPlayFeedback*()>;
    void usePendingPlay(PendingPlayLookup lookUp) { m_pendingPlay = std::move(lookUp); }
    StreamingPlayFeedback* pendingPlay() const { return m_pendingPlay ? m_pendingPlay() : nullptr; }
    // Holds the player's realtime link while the section is open: its tiles follow the player's frames.
    void holdRealtime();
    void releaseRealtime();
    // The root's keep-queue search play and preference store, for the search page.
    void useRootPieces(SearchPlayCommands* searchPlay, PreferencesPlugin* store) {
        m_searchPlay = searchPlay;
        m_store = store;
    }
    // The playback state the rows' playing marks follow, and where a cover's colours come from.
    void usePlayback(MusicProvider* music, CoverArtworkSource* artwork) {
        m_music = music;
        m_artwork = artwork;
    }
    CoverArtworkSource* artwork() const { return m_artwork; }
    MusicProvider* music() const { return m_music; }
    // Whether the player plays a row's song: by the row's id and the ids its record names (the
    // registry's marks), never by its title.
    Q_INVOKABLE bool isSongPlaying(const QString& rowId, const QVariant& record = {}) const;
    SearchPlayCommands* searchPlay() const { return m_searchPlay; }
    PreferencesPlugin* store() const { return m_store; }

signals:
    void songSheetChanged();

private:
    AppleMusicClients* m_clients;
    WebSocketService* m_socket;  // the root's, outlives the pages
    CurrentDeviceCommands* m_session;
    SearchPlayCommands* m_searchPlay = nullptr;
    PreferencesPlugin* m_store = nullptr;
    MusicProvider* m_music = nullptr;
    CoverArtworkSource* m_artwork = nullptr;

    QPointer<AppleMusicSongActionsController> m_songSheet;  // the service's
    AppleMusicSongActionsController* m_idleSheet;            // owned
    SheetAttacher m_attachSheet;
    SongActionsLookup m_songActions;
    PendingPlayLookup m_pendingPlay;
};
