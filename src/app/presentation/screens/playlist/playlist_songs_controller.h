#pragma once
#include "app_export.h"
#include "presentation/screens/playlist/playlist_services.h"
#include "presentation/widgets/cover_artwork_source.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <deque>
#include <functional>
#include <qqmlregistration.h>

// The songs of one player playlist, a page of 100 at a time, and what the
// page does with them: play one (the player plays the whole playlist from
// it), play all or shuffle, add every song to the play queue, delete the
// playlist. Play requests are numbered: only the newest one reports.
class APP_EXPORT PlaylistSongsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaylistServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString playlistId MEMBER m_playlistId NOTIFY inputsChanged)
    Q_PROPERTY(QString playlistName MEMBER m_playlistName NOTIFY inputsChanged)
    // The opener's count; the header shows it until the pages know better.
    Q_PROPERTY(int openerSongCount MEMBER m_openerCount NOTIFY inputsChanged)
    // The covers' colours for the background: where they are read, the playlist's cover
    // paths (the opener's, then the player's after a removal) and its default picture.
    Q_PROPERTY(CoverArtworkSource* artwork READ artwork WRITE setArtwork NOTIFY gradientInputsChanged REQUIRED)
    Q_PROPERTY(QStringList coverPaths READ coverPaths WRITE setCoverPaths NOTIFY gradientInputsChanged)
    Q_PROPERTY(QString defaultCover READ defaultCover WRITE setDefaultCover NOTIFY gradientInputsChanged)
    // Two colours of the cover shown (a lighter and a darker tone), the default picture's one, or none.
    Q_PROPERTY(QVariantList gradientColors READ gradientColors NOTIFY gradientChanged)
    Q_PROPERTY(PagedListModel* songs READ songs CONSTANT)
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    Q_PROPERTY(int songCount READ songCount NOTIFY songCountChanged)
    Q_PROPERTY(bool loadMoreFailed READ loadMoreFailed NOTIFY stateChanged)
    Q_PROPERTY(QString preparingIdentity READ preparingIdentity NOTIFY preparingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Raised when a song's favourite flag changed, so a sheet already open reads it again.
    Q_PROPERTY(int favoriteRevision MEMBER m_favoriteRevision NOTIFY favoriteRevisionChanged)

public:
    enum class ViewState { Loading, Error, Empty, List };
    Q_ENUM(ViewState)
    static constexpr int kPageSize = 100;
    // The next page is asked for once the list is this close to its end.
    static constexpr qreal kLoadMoreDistance = 300;
    static constexpr int kMaxPages = 500;

    // What the header shows after a page: while more may come, the largest
    // of what was known, the player's total and what is loaded; then what is loaded.
    static int headerCount(int previous, qint64 total, int loaded, bool hasMore);
    // A song's play-all path without its "||<track>" suffix, as the player reports it.
    static QString expectedPlaybackPath(const QString& playAllPath);
    // What an add-all keeps of a song: what the add sends and what tells two
    // entries apart. Tens of thousands are held at once, so nothing more.
    struct QueuedSong {
        QString name;  // the title, or the name when the title is blank
        QString path;
        std::optional<qint64> trackId;
        std::optional<qint64> startOffset;
        // The same entry: path, track and offset (the name does not count).
        friend bool operator==(const QueuedSong& a, const QueuedSong& b) {
            return a.path == b.path && a.trackId == b.trackId && a.startOffset == b.startOffset;
        }
        friend size_t qHash(const QueuedSong& song, size_t seed = 0) {
            return qHashMulti(seed, song.path, song.trackId.value_or(-1), song.startOffset.value_or(-1),
                              song.trackId.has_value(), song.startOffset.has_value());
        }
    };
    // The songs an add-all sends: no blank paths, one per path#track#offset, first wins.
    static QList<QueuedSong> distinctSongs(const QList<MusicModel>& songs);
    // Appends the songs of one page that `seen` does not hold yet.
    static void appendDistinct(const QList<MusicModel>& page, QSet<QueuedSong>& seen, std::deque<QueuedSong>& out);

    explicit PlaylistSongsController(QObject* parent = nullptr);
    ~PlaylistSongsController() override;

    PlaylistServices* services() const { return m_services; }
    void setServices(PlaylistServices* services);
    CoverArtworkSource* artwork() const { return m_artwork; }
    void setArtwork(CoverArtworkSource* artwork);
    QStringList coverPaths() const { return m_coverPaths; }
    void setCoverPaths(const QStringList& paths);
    QString defaultCover() const { return m_defaultCover; }
    void setDefaultCover(const QString& cover);
    QVariantList gradientColors() const { return m_gradientColors; }
    // The path of the cover the background takes its colours from: the first cover path,
    // else the first loaded song's cover; empty for none.
    static QString gradientCoverPath(const QStringList& coverPaths, const QList<MusicModel>& songs);
    PagedListModel* songs() const { return m_model; }
    ViewState state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString errorKey() const { return m_errorKey; }
    int songCount() const { return m_countKnown ? m_songCount : m_openerCount; }
    bool loadMoreFailed() const { return m_loadMoreFailed; }
    QString preparingIdentity() const { return m_preparing; }
    bool busy() const { return m_busy; }
    // Shuffle's start song: an index below `count`.
    void setRandomPick(std::function<int(int count)> pick) { m_pick = std::move(pick); }

    // The first page again (start, pull-to-refresh, retry).
    Q_INVOKABLE void load();
    // The list scrolled: `remaining` pixels are left below the view.
    Q_INVOKABLE void scrolled(qreal remaining);
    // The footer's retry of a failed next page.
    Q_INVOKABLE void retryMore();
    Q_INVOKABLE void playRow(int row);
    Q_INVOKABLE void playAll(bool shuffle);
    Q_INVOKABLE void addAllToQueue();
    // After the user confirmed it.
    Q_INVOKABLE void deletePlaylist();
    // A song's sheet: append it to the play queue, or take it out of the
    // playlist (also over the realtime session alone).
    Q_INVOKABLE void addRowToQueue(int row);
    Q_INVOKABLE void removeRow(int row);
    // Whether the song is a favourite as far as this page knows (the sheet's action).
    Q_INVOKABLE bool isFavoriteRow(int row) const;
    // The song of a row as a MusicModel record; empty past the loaded rows.
    Q_INVOKABLE QVariantMap songRecord(int row) const;
    Q_INVOKABLE void toggleFavoriteRow(int row);

signals:
    void servicesChanged();
    void inputsChanged();
    void stateChanged();
    void songCountChanged();
    void preparingChanged();
    void busyChanged();
    void favoriteRevisionChanged();
    void gradientInputsChanged();
    void gradientChanged();
    void notice(const QString& key, const QVariantList& args);
    void noticeText(const QString& text);
    // The playlist is gone; the page closes with `deleted`.
    void closeRequested(bool deleted);
    // The cover paths after a song left the playlist.
    void coverPathsChanged(const QStringList& paths);

private:
    struct Collected {
        // A deque: a list of tens of thousands never moves them all at once while it grows.
        std::deque<QueuedSong> songs;
        QString failure;     // the player's text
        QString failureKey;  // or a catalogue text
    };
    QCoro::Task<> runPage(int offset, quint64 generation);
    QCoro::Task<> runPlay(MusicModel song, bool playAll, bool shuffle);
    QCoro::Task<Collected> collectAll();
    QCoro::Task<> runAddAll();
    QCoro::Task<> runDelete();
    QCoro::Task<> runAddOne(MusicModel song);
    QCoro::Task<> runRemove(MusicModel song);
    QCoro::Task<> runToggleFavorite(MusicModel song, bool favourite);
    static QVariantMap rowOf(const MusicModel& song);
    void setState(ViewState state, const QString& text = {}, const QString& key = {});
    void setSongCount(int count);
    void setPreparing(const QString& identity);
    void setBusy(bool busy);
    bool validId(qint64* id = nullptr) const;
    // Read again only when the cover's address changes; an older read is dropped.
    void updateGradient();
    QCoro::Task<> loadGradient(QString url, quint64 generation);
    void setGradient(const QVariantList& colors);

    QPointer<PlaylistServices> m_services;
    PagedListModel* m_model;
    QString m_playlistId;
    QString m_playlistName;
    int m_openerCount = 0;
    QList<MusicModel> m_loaded;
    ViewState m_state = ViewState::Loading;
    QString m_errorText;
    QString m_errorKey;
    int m_songCount = 0;
    bool m_countKnown = false;
    bool m_loadMoreFailed = false;
    QString m_preparing;
    quint64 m_playGeneration = 0;
    bool m_busy = false;
    bool m_removing = false;
    std::function<int(int)> m_pick;
    int m_favoriteRevision = 0;
    QPointer<CoverArtworkSource> m_artwork;
    QStringList m_coverPaths;
    QString m_defaultCover;
    std::optional<QString> m_gradientUrl;  // none until the first read
    quint64 m_gradientGeneration = 0;
    QVariantList m_gradientColors;
};
