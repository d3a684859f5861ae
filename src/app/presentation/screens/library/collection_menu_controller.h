#pragma once
#include "app_export.h"
#include "core/async/queued_signal_wait.h"
#include "data/models/library/music_model.h"
#include "presentation/screens/library/detail_song_list_controller.h"
#include "presentation/screens/library/library_detail_services.h"
#include "presentation/screens/library/library_page_services.h"
#include "presentation/widgets/library/library_song_actions.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The menu of an album or artist page: every song of the album or artist to
// the play queue, the album's favourite (the artist's follow) and the removal
// of every song from the library (an album's files too, when the player
// deletes files). It reads the whole list itself, page by page, and sends
// one song at a time, checking before each that the player is still the one
// the batch began on. A removal of every song closes the page.
class APP_EXPORT CollectionMenuController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryDetailServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(LibrarySongActions* actions READ actions WRITE setActions NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(LibraryPageServices* favorites READ favorites WRITE setFavorites NOTIFY servicesChanged REQUIRED)
    // The page's list: the first favourite state comes from its songs' flags.
    Q_PROPERTY(DetailSongListController* list READ list WRITE setList NOTIFY subjectChanged)
    Q_PROPERTY(bool isArtist MEMBER m_isArtist NOTIFY subjectChanged)
    // The album's or the artist's name as the player is asked for it.
    Q_PROPERTY(QString name MEMBER m_name NOTIFY subjectChanged)
    // The album's artist; empty for none.
    Q_PROPERTY(QString artist MEMBER m_artist NOTIFY subjectChanged)
    // An album read from the favourites list rather than the library.
    Q_PROPERTY(bool favoritesList MEMBER m_favoritesList NOTIFY subjectChanged)
    // The album's count as its caller knew it, for where its list ends.
    Q_PROPERTY(int songCount MEMBER m_songCount NOTIFY subjectChanged)
    Q_PROPERTY(bool favorite READ favorite WRITE setFavorite NOTIFY stateChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(bool favoriteUpdating READ favoriteUpdating NOTIFY stateChanged)

public:
    static constexpr int kArtistPageSize = 200;
    static constexpr int kMaxPages = 500;

    explicit CollectionMenuController(QObject* parent = nullptr);
    ~CollectionMenuController() override;

    LibraryDetailServices* services() const { return m_services; }
    void setServices(LibraryDetailServices* services) { m_services = services; emit servicesChanged(); }
    LibrarySongActions* actions() const { return m_actions; }
    void setActions(LibrarySongActions* actions) { m_actions = actions; emit servicesChanged(); }
    LibraryPageServices* favorites() const { return m_favorites; }
    void setFavorites(LibraryPageServices* favorites) { m_favorites = favorites; emit servicesChanged(); }
    DetailSongListController* list() const { return m_list; }
    void setList(DetailSongListController* list);
    bool favorite() const { return m_favorite; }
    void setFavorite(bool favorite);
    bool running() const { return m_running; }
    bool favoriteUpdating() const { return m_favoriteUpdating; }

    // Each song once: an album by path, track and offset; an artist by path. Songs without a path drop.
    static QList<MusicModel> distinctSongs(const QList<MusicModel>& songs, bool artist);
    // One song per file, where the first one of that file stood, holding its last song.
    static QList<MusicModel> onePerFile(const QList<MusicModel>& songs);
    // The catalogue key of the toast of an album batch stopped by `reason`; empty for the count's own.
    static QString albumStopKey(const QString& reason);
    // Whether the songs' flags mark the album a favourite (the artist followed).
    static bool favoriteOf(const QList<MusicModel>& songs, bool artist);

    // "queue", "favorite" or "delete": the row the menu closed with.
    Q_INVOKABLE void choose(const QString& action);
    // The delete confirmation's answer: none (cancelled), or whether the files go too.
    Q_INVOKABLE void answerDelete(const QVariant& choice);
    // The shared source file confirmation's answer.
    Q_INVOKABLE void answerContainer(bool confirmed);

signals:
    void servicesChanged();
    void subjectChanged();
    void stateChanged();
    // `text` is a catalogue key when `isKey`, else a text for the UI text gate; an
    // argument {key} is a catalogue text itself.
    void toastRequested(const QString& text, const QVariantList& args, bool isKey);
    // The album's dialog (with the files' box when `offerFiles`) or the artist's confirmation.
    void deleteConfirmationRequested(bool offerFiles);
    void containerConfirmationRequested(int affectedTracks);
    // Every song left the library: the page closes with true.
    void closeRequested();
    // Some songs left: the page reads its list again.
    void refreshRequested();
    void deleteAnswered();
    void containerAnswered();

private:
    struct Loaded {
        QList<MusicModel> songs;
        QString error;
    };
    QCoro::Task<Loaded> loadAll();
    QCoro::Task<> runAlbumBatch(bool deleting);
    QCoro::Task<> runArtistQueue();
    QCoro::Task<> runArtistDelete();
    QCoro::Task<> runFavorite();
    QCoro::Task<QVariant> askDelete(bool offerFiles);
    bool ready() const;
    bool sameDevice(const QString& sn) const;
    void setRunning(bool running);
    void toastKey(const QString& key, const QVariantList& args = {}) { emit toastRequested(key, args, true); }
    void toastNotConnected();

    QPointer<LibraryDetailServices> m_services;
    QPointer<LibrarySongActions> m_actions;
    QPointer<LibraryPageServices> m_favorites;
    QPointer<DetailSongListController> m_list;
    // The user changed the state here: the list's flags no longer decide it.
    bool m_favoriteChosen = false;
    bool m_isArtist = false;
    QString m_name;
    QString m_artist;
    bool m_favoritesList = false;
    int m_songCount = 0;
    bool m_favorite = false;
    bool m_running = false;
    bool m_favoriteUpdating = false;
    QVariant m_deleteAnswer;
    bool m_containerAnswer = false;
    QueuedResumptions m_waits;
};
