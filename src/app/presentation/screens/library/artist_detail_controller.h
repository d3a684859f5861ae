#pragma once
#include "app_export.h"
#include "presentation/screens/library/detail_song_list_controller.h"
#include <QJsonObject>
#include <QVariantList>

// One artist of the player's library: its songs (200 a page: all of them, or
// only its favourite songs), the album grid made from them, the follow state
// the page opens with, and the artist's play roads. Playing sends one context play
// and then watches the player's current track and progress for 4 s; only a
// track that matches and a progress that says it plays confirm it.
class APP_EXPORT ArtistDetailController : public DetailSongListController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString artistName READ artistName WRITE setArtistName NOTIFY artistChanged)
    Q_PROPERTY(DataSource dataSource READ dataSource WRITE setDataSource NOTIFY artistChanged)
    // The caller knows the artist is followed (Home's favourite artists).
    Q_PROPERTY(bool isFavoriteArtist READ isFavoriteArtist WRITE setFavoriteArtist NOTIFY artistChanged)
    // The default picture's suffix index the caller chose; -1: chosen from the name.
    Q_PROPERTY(int defaultArtworkSuffix READ defaultArtworkSuffix WRITE setDefaultArtworkSuffix NOTIFY artistChanged)
    // The artist's default picture, under the app's assets.
    Q_PROPERTY(QString defaultPhotoPath READ defaultPhotoPath NOTIFY artistChanged)
    // A song's sheet offers the library's own actions (play next, remove, delete the file).
    Q_PROPERTY(bool offersLibraryActions READ offersLibraryActions NOTIFY artistChanged)
    // The follow state the page opened with; the menu's follow command changes it from there.
    Q_PROPERTY(bool followed READ followed NOTIFY followChanged)
    // Rows of {albumName, songCount, coverArt}, by name in code-unit order.
    Q_PROPERTY(QVariantList albums READ albums NOTIFY albumsChanged)
    Q_PROPERTY(bool showsAlbums READ showsAlbums WRITE setShowsAlbums NOTIFY albumsChanged)
    // The first artist photo among the loaded songs, for a header opened without one.
    Q_PROPERTY(QString songSingerPhoto READ songSingerPhoto NOTIFY albumsChanged)

public:
    // Every library song of the artist, or only its favourite songs.
    enum class DataSource { ArtistApi, CollectApi };
    Q_ENUM(DataSource)
    static constexpr int kPageSize = 200;
    static constexpr qint64 kConfirmWindowMs = 4000;
    static constexpr qint64 kConfirmPollMs = 350;

    // Whether a progress reply says the player plays: none when it says nothing.
    static std::optional<bool> progressPlaying(const MusicProgress& progress);
    // Whether the player's current track is `song`.
    static bool trackMatches(const MusicModel& track, const MusicModel& song);
    // The album grid of `songs`: blank albums dropped, counted, first cover kept.
    static QVariantList albumsOf(const QList<MusicModel>& songs);
    // Whether the artist counts as followed: known so by the caller or the favourites,
    // else when a song says so.
    static bool followedOf(bool isFavoriteArtist, DataSource source, const QList<MusicModel>& songs);

    explicit ArtistDetailController(QObject* parent = nullptr);

    QString artistName() const { return m_artistName; }
    void setArtistName(const QString& name);
    DataSource dataSource() const { return m_dataSource; }
    void setDataSource(DataSource source);
    bool isFavoriteArtist() const { return m_isFavoriteArtist; }
    void setFavoriteArtist(bool favorite);
    int defaultArtworkSuffix() const { return m_defaultArtworkSuffix; }
    void setDefaultArtworkSuffix(int suffix);
    QString defaultPhotoPath() const;
    bool offersLibraryActions() const { return !m_isFavoriteArtist && m_dataSource == DataSource::ArtistApi; }
    bool followed() const;
    QVariantList albums() const { return m_albums; }
    bool showsAlbums() const { return m_showsAlbums; }
    QString songSingerPhoto() const { return m_songSingerPhoto; }
    void setShowsAlbums(bool shows);

    Q_INVOKABLE void playRow(int row);
    Q_INVOKABLE void playAll(bool shuffle = false);

signals:
    void artistChanged();
    void albumsChanged();
    void followChanged();

protected:
    QCoro::Task<ApiResult<CollectListResponse>> fetchPage(LibraryDetailServices& services, int page) override;
    bool mayHaveMore(int replyCount, qint64 total, int loaded) const override;
    QString firstPageError(const QString& message) const override;
    void songsChanged() override;
    std::optional<bool> collectionFavorite() const override { return followed(); }

private:
    bool readyToPlay();
    QCoro::Task<> runPlayRow(MusicModel song, int request);
    QCoro::Task<> runPlayAll(bool shuffle, int request);
    // The player's track once it plays what was asked; none after 4 s or when overtaken.
    QCoro::Task<std::optional<MusicModel>> confirm(int request, std::optional<MusicModel> target, QString artist);
    QString requestId(const QString& prefix, int request) const;

    QString m_artistName;
    DataSource m_dataSource = DataSource::ArtistApi;
    bool m_isFavoriteArtist = false;
    int m_defaultArtworkSuffix = -1;
    // Read from the first songs once; later pages and reloads leave it.
    std::optional<bool> m_followedFromSongs;
    QVariantList m_albums;
    QString m_songSingerPhoto;
    bool m_showsAlbums = false;
};
