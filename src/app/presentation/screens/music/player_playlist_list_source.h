/*
 * Adapts the page's song actions to the PlaylistListSource interface, so that a picker written
 * against the interface needs no knowledge of the player.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/music/player_song_actions.h"
#include "presentation/widgets/library/playlist_list_source.h"
#include <QPointer>
#include <qqmlregistration.h>

// The now-playing page's playlist picker reads the device's playlists
// through the page's song actions.
class APP_EXPORT PlayerPlaylistListSource : public PlaylistListSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerSongActions* actions READ actions WRITE setActions NOTIFY actionsChanged REQUIRED)

public:
    using PlaylistListSource::PlaylistListSource;
    PlayerSongActions* actions() const { return m_actions; }
    void setActions(PlayerSongActions* actions);
    QCoro::Task<Reply> playlists(bool includeCatalogRevision) override;
    QString coverBaseUrl() const override;

signals:
    void actionsChanged();

private:
    // Not owned: it turns null when the actions object is destroyed, so it must be tested before
    // each use.
    QPointer<PlayerSongActions> m_actions;
};
