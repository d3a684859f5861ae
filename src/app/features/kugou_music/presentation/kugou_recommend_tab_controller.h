#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "features/kugou_music/presentation/kugou_music_page_controller.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

class MusicProvider;

// The recommend tab over the section's state: banners, the free-songs block,
// hot albums, editors' picks, curated albums and recommended playlists, the
// pages their taps open and the plays their buttons send.
class APP_EXPORT KugouRecommendTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_PROPERTY(KugouMusicPageController* section READ section WRITE setSection NOTIFY sectionChanged REQUIRED)
    // The lanes: each row's card (or banner) in its record.
    Q_PROPERTY(StreamingRowModel* banners READ banners CONSTANT)
    Q_PROPERTY(StreamingRowModel* hotAlbums READ hotAlbums CONSTANT)
    Q_PROPERTY(StreamingRowModel* editorPicks READ editorPicks CONSTANT)
    Q_PROPERTY(StreamingRowModel* curatedAlbums READ curatedAlbums CONSTANT)
    Q_PROPERTY(StreamingRowModel* highlights READ highlights CONSTANT)
    // Each track line carries "playing": the song the player reports, by title and artist.
    Q_PROPERTY(StreamingRowModel* showcases READ showcases CONSTANT)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY musicChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
    // The home's one state: its spinner, its failure with Retry or its empty text while
    // nothing shows; loaded once anything does (a failed refresh then keeps the cards).
    Q_PROPERTY(StreamingLoadState* homeState READ homeState CONSTANT)
    Q_PROPERTY(bool freeSongsVisible READ freeSongsVisible NOTIFY changed)
    Q_PROPERTY(bool freeSongsLoaded READ freeSongsLoaded NOTIFY changed)
    Q_PROPERTY(bool freeSongsFailed READ freeSongsFailed NOTIFY changed)
    // The free-songs zone: its title, image (cover), intro (subtitle) and record.songCount.
    Q_PROPERTY(StreamingRow freeSongs READ freeSongs NOTIFY changed)
public:
    explicit KugouRecommendTabController(QObject* parent = nullptr);

    KugouMusicPageController* section() const { return m_section; }
    void setSection(KugouMusicPageController* section);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);

    StreamingRowModel* banners() { return &m_banners; }
    StreamingRowModel* hotAlbums() { return &m_hotAlbums; }
    StreamingRowModel* editorPicks() { return &m_editorPicks; }
    StreamingRowModel* curatedAlbums() { return &m_curatedAlbums; }
    StreamingRowModel* highlights() { return &m_highlights; }
    StreamingRowModel* showcases() { return &m_showcases; }
    bool loading() const;
    QString errorText() const;
    bool hasContent() const;
    bool freeSongsVisible() const;
    bool freeSongsLoaded() const;
    bool freeSongsFailed() const;
    StreamingRow freeSongs() const;
    StreamingLoadState* homeState() { return &m_homeState; }

    Q_INVOKABLE void openHotAlbum(int index);
    Q_INVOKABLE void openCuratedAlbum(int index);
    Q_INVOKABLE void playCuratedAlbum(int index);
    Q_INVOKABLE void openPick(int index);
    Q_INVOKABLE void playPick(int index);
    Q_INVOKABLE void openHighlight(int index);
    Q_INVOKABLE void playHighlight(int index);
    Q_INVOKABLE void openShowcase(int index);
    Q_INVOKABLE void openBanner(int index);
    // The navigator did not take a page this tab asked for: a banner's web page says so.
    Q_INVOKABLE void routeRefused(const QString& route);
    Q_INVOKABLE void refresh();
    // Retry of a failed home: the recommendations alone, read again.
    Q_INVOKABLE void retryHome();
    Q_INVOKABLE void dismissFreeSongs();
    Q_INVOKABLE void retryFreeSongs();
    Q_INVOKABLE void openFreeSongs(bool autoplay);

signals:
    void sectionChanged();
    void changed();
    void showcasesChanged();
    void musicChanged();
    void openRoute(const QString& route, const QVariantMap& properties);
    // A literal (through the hard-coded text road) or a catalogue key.
    void message(const QString& text);
    void catalogueMessage(const QString& key);

private:
    const KugouMusicHomeProvider::State& state() const;
    void openAlbumOf(const KugouCollectionItem& item);
    void playFeature(const KugouCollectionItem& item);
    void playSong(const KugouCollectionItem& item, const QString& songId);
    bool hasRecommendations() const;
    void syncHomeState();
    void syncLanes();
    void syncShowcases();

    QPointer<KugouMusicPageController> m_section;
    QMetaObject::Connection m_changed;
    QPointer<MusicProvider> m_music;
    QMetaObject::Connection m_musicConnection;
    StreamingLoadState m_homeState;
    StreamingRowModel m_banners, m_hotAlbums, m_editorPicks, m_curatedAlbums, m_highlights, m_showcases;
};
