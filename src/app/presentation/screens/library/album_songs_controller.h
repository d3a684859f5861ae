#pragma once
#include "app_export.h"
#include "presentation/screens/library/detail_song_list_controller.h"
#include "presentation/widgets/cover_artwork_source.h"
#include <QVariantList>

// One album of the player's library: its songs (200 a page, favourites 100),
// the header's numbers, and the two play roads. A favourite change the player
// confirmed reads the loaded songs again. The page's background takes its
// colours from the album's cover. Only the newest play request
// on the same connection may change the page or the playback state, and the
// playback state changes only after the player reported the song.
class APP_EXPORT AlbumSongsController : public DetailSongListController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString albumName READ albumName WRITE setAlbumName NOTIFY albumChanged)
    // The name the player is asked for; the album name when empty.
    Q_PROPERTY(QString albumLookupName READ albumLookupName WRITE setAlbumLookupName NOTIFY albumChanged)
    Q_PROPERTY(int songCount READ songCount WRITE setSongCount NOTIFY albumChanged)
    Q_PROPERTY(DataSource dataSource READ dataSource WRITE setDataSource NOTIFY albumChanged)
    // The player whose library the album is; empty: the one stored as chosen, read once.
    Q_PROPERTY(QString deviceSn READ deviceSn WRITE setDeviceSn NOTIFY albumChanged)
    Q_PROPERTY(QString pageDeviceSn READ pageDeviceSn NOTIFY albumChanged)
    // The album's own default picture ("one" … "sex"); empty: the one its name picks.
    Q_PROPERTY(QString defaultArtworkSuffix READ defaultArtworkSuffix WRITE setDefaultArtworkSuffix NOTIFY coverChanged)
    // The header's picture while there is no cover, and when the cover cannot be read.
    Q_PROPERTY(QString defaultCoverPath READ defaultCoverPath NOTIFY coverChanged)
    Q_PROPERTY(QString failedCoverPath READ failedCoverPath NOTIFY coverChanged)
    Q_PROPERTY(int headerSongCount READ headerSongCount NOTIFY stateChanged)
    Q_PROPERTY(int releaseYear READ releaseYear NOTIFY stateChanged)
    Q_PROPERTY(bool showsLoadedAll READ showsLoadedAll NOTIFY stateChanged)
    Q_PROPERTY(CoverArtworkSource* artwork READ artwork WRITE setArtwork NOTIFY coverChanged REQUIRED)
    // The cover the caller knows; the first song's cover stands in when there is none.
    Q_PROPERTY(QString coverArt READ coverArt WRITE setCoverArt NOTIFY coverChanged)
    Q_PROPERTY(QString albumCoverPath READ albumCoverPath NOTIFY coverChanged)
    // The background's colours from the cover, top first; empty while there are none.
    Q_PROPERTY(QVariantList gradientColors READ gradientColors NOTIFY gradientChanged)

public:
    enum class DataSource { AlbumApi, CollectApi };
    Q_ENUM(DataSource)
    static constexpr int kPageSize = 200;
    static constexpr int kFavoritePageSize = 100;

    // Where a play-all starts: the path without its play-all number or track
    // suffix, and the track that number or the song names.
    struct PlayTarget {
        QString path;
        int trackId = 0;
        bool operator==(const PlayTarget&) const = default;
    };
    static PlayTarget playAllTarget(const MusicModel& song);
    // Whether another page may follow a page of `replyCount` songs of `pageSize`, with `loaded` read.
    static bool mayFollow(int replyCount, int pageSize, qint64 total, int songCount, int loaded);

    explicit AlbumSongsController(QObject* parent = nullptr);

    QString albumName() const { return m_albumName; }
    void setAlbumName(const QString& name);
    QString albumLookupName() const { return m_albumLookupName; }
    void setAlbumLookupName(const QString& name);
    int songCount() const { return m_songCount; }
    void setSongCount(int count);
    DataSource dataSource() const { return m_dataSource; }
    void setDataSource(DataSource source);
    QString deviceSn() const { return m_deviceSn; }
    void setDeviceSn(const QString& sn);
    QString pageDeviceSn() const;
    QString defaultArtworkSuffix() const { return m_defaultArtworkSuffix; }
    void setDefaultArtworkSuffix(const QString& suffix);
    QString defaultCoverPath() const;
    QString failedCoverPath() const;
    int headerSongCount() const;
    int releaseYear() const;
    bool showsLoadedAll() const;
    QString requestName() const { return m_albumLookupName.isEmpty() ? m_albumName : m_albumLookupName; }
    CoverArtworkSource* artwork() const { return m_artwork; }
    void setArtwork(CoverArtworkSource* artwork);
    QString coverArt() const { return m_coverArt; }
    void setCoverArt(const QString& coverArt);
    QString albumCoverPath() const;
    QVariantList gradientColors() const { return m_gradientColors; }

    Q_INVOKABLE void playRow(int row);
    Q_INVOKABLE void playAll(bool shuffle = false);

signals:
    void albumChanged();
    void coverChanged();
    void gradientChanged();

protected:
    QCoro::Task<ApiResult<CollectListResponse>> fetchPage(LibraryDetailServices& services, int page) override;
    bool mayHaveMore(int replyCount, qint64 total, int loaded) const override;
    // The pages that hold the first thousand songs: ten of favourites, five of the album.
    int prefetchPages() const override { return (1000 + pageSize() - 1) / pageSize(); }
    void songsChanged() override;

private:
    int pageSize() const { return m_dataSource == DataSource::CollectApi ? kFavoritePageSize : kPageSize; }
    void play(const MusicModel& song, bool playAll, bool shuffle);
    QCoro::Task<> runPlay(MusicModel song, bool playAll, bool shuffle, int request, QString context);
    // The gradient of the cover now shown, read again only when its address changes.
    void updateGradient();
    QCoro::Task<> loadGradient(QString url, int generation);

    QString m_albumName;
    QString m_albumLookupName;
    QString m_deviceSn;
    std::optional<QString> m_storedDeviceSn;
    bool m_storedDeviceSnRead = false;
    QString m_defaultArtworkSuffix;
    int m_songCount = 0;
    DataSource m_dataSource = DataSource::AlbumApi;
    QPointer<CoverArtworkSource> m_artwork;
    QString m_coverArt;
    QString m_shownCoverPath;
    QString m_gradientUrl;
    int m_gradientGeneration = 0;
    QVariantList m_gradientColors;
};
