#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <memory>
#include <qqmlregistration.h>

class S;
class MusicProvider;
class NeteaseMusicApi;
class NeteaseMusicService;
class StreamingSongActions;
class NetEaseDeviceControl;
class NetEaseHomeSongs;
class NetEaseMineData;
class NetEaseMineProvider;
class NetEaseMusicHomeProvider;
class NetEaseOpenApiClient;
class NetEasePlaylistDetailData;
class NetEaseAlbumDetailData;
class NetEaseArtistDetailData;
class NetEaseSongActions;
class NetEaseSongSheet;
class NetEaseFavoriteLibrary;
class NetEaseImageCache;
class StreamingPlayFeedback;
class NetEaseMemoryWarnings;
class CoverPaletteExtractor;
class PreferencesPlugin;
class QJSEngine;
class SearchPlayCommands;
class QQmlEngine;

// What NetEase's pages reach of the app: the service's client, its device
// control and the signed-in user's data, the player's now playing. Without
// the service's client every getter is null and the pages show sign-in.
class APP_EXPORT NetEaseMusicScreens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static NetEaseMusicScreens* create(QQmlEngine*, QJSEngine*);
    NetEaseMusicScreens(NeteaseMusicService* service, const MusicProvider* music, QObject* parent = nullptr);
    ~NetEaseMusicScreens() override;

    NetEaseOpenApiClient* client() const;
    NetEaseDeviceControl* deviceControl() const;
    NetEaseMineData* mineData() const;
    NeteaseMusicApi* player() const;
    const MusicProvider* music() const { return m_music; }
    // The pending play the rows' marks show as preparing; null outside the app.
    StreamingPlayFeedback* playbackFeedback() const;
    // The player's keep-queue search play and the preference store; null outside the app.
    SearchPlayCommands* searchPlay() const { return m_searchPlay; }
    PreferencesPlugin* preferenceStore() const { return m_store; }
    void useRootPieces(SearchPlayCommands* searchPlay, PreferencesPlugin* store) {
        m_searchPlay = searchPlay;
        m_store = store;
    }
    // The detail pages' playlist pages, the rows' song sheet, the waits' clock, the covers' bytes
    // and the palette of their colours; null outside the app.
    NetEasePlaylistDetailData* playlistDetails() const;
    // The album and artist pages' data; null outside the app.
    NetEaseAlbumDetailData* albumDetails() const;
    NetEaseArtistDetailData* artistDetails() const;
    NetEaseSongActions* songSheetActions() const;
    // The service's song actions as the registry hands them out: what a row's sheet opens through.
    StreamingSongActions* rowSongActions() const;
    NetEaseSongSheet* songSheet() const;
    NetEaseFavoriteLibrary* library() const;
    NetEaseImageCache* imageCache() const;
    CoverPaletteExtractor* palette() const { return m_palette; }
    void usePalette(CoverPaletteExtractor* palette) { m_palette = palette; }
    // The system's memory warnings; its own, which never fire, until a platform's is given.
    NetEaseMemoryWarnings* memoryWarnings() const;
    void useMemoryWarnings(NetEaseMemoryWarnings* warnings);
    // A signed-in view's own home and mine state.
    std::unique_ptr<NetEaseMusicHomeProvider> createHomeProvider(QObject* parent) const;
    std::unique_ptr<NetEaseMineProvider> createMineProvider(QObject* parent) const;
    // The recommend tab's quick cards read through one instance, so roaming moves on across taps.
    NetEaseHomeSongs* quickSongs();

    // Plain catalogue lookups by the app's locale name ("zh_TW").
    static S textsFor(const QString& localeName);

signals:
    // The current player or its link changed.
    void deviceChanged();

private:
    NeteaseMusicService* m_service = nullptr;
    const MusicProvider* m_music = nullptr;
    SearchPlayCommands* m_searchPlay = nullptr;
    PreferencesPlugin* m_store = nullptr;
    CoverPaletteExtractor* m_palette = nullptr;
    NetEaseMemoryWarnings* m_ownWarnings = nullptr;
    QPointer<NetEaseMemoryWarnings> m_memoryWarnings;
    std::unique_ptr<NetEaseHomeSongs> m_quickSongs;
};
