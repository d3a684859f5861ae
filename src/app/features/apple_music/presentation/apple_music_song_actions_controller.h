#pragma once
#include "app_export.h"
#include "features/apple_music/application/apple_music_song_sheets.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "features/apple_music/data/apple_music_records.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <optional>
#include <qqmlregistration.h>

class AppleMusicSongActions;

// The song action sheet and the playlist picker of every Apple Music song
// list. Pages differ only in which entries they offer and the address of
// what they show; a tap closes the sheet first, then runs its entry. The
// outcome is a snack bar: green for success and information, red for failure.
// The window's own instance also asks for callers that run the entry themselves.
class APP_EXPORT AppleMusicSongActionsController : public QObject, public AppleMusicSongSheets {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString title READ title NOTIFY sheetChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY sheetChanged)
    Q_PROPERTY(QString artworkUrl READ artworkUrl NOTIFY sheetChanged)
    Q_PROPERTY(QString coverLetter READ coverLetter NOTIFY sheetChanged)
    // The entries' keys in order, and their labels in the same order.
    Q_PROPERTY(QStringList optionKeys READ optionKeys NOTIFY sheetChanged)
    Q_PROPERTY(QStringList optionLabels READ optionLabels NOTIFY sheetChanged)
    Q_PROPERTY(bool pickerOpen READ pickerOpen NOTIFY pickerChanged)
    Q_PROPERTY(bool pickerLoading READ pickerLoading NOTIFY pickerChanged)
    Q_PROPERTY(QString pickerError READ pickerError NOTIFY pickerChanged)
    // Id, title (the id for a blank one), subtitle and cover.
    Q_PROPERTY(StreamingRowModel* playlists READ playlists CONSTANT)
    Q_PROPERTY(QString pickerTitle READ pickerTitle NOTIFY pickerChanged)
    Q_PROPERTY(QString pickerSubtitle READ pickerSubtitle NOTIFY pickerChanged)
    Q_PROPERTY(QString pickerArtworkUrl READ pickerArtworkUrl NOTIFY pickerChanged)
    Q_PROPERTY(QString snackText READ snackText NOTIFY snackChanged)
    Q_PROPERTY(bool snackSuccess READ snackSuccess NOTIFY snackChanged)

public:
    using Playlists = AppleMusicApiClient::Result<QList<AppleMusicItem>>;
    using PlaylistLoader = std::function<QCoro::Task<Playlists>()>;
    struct Options {
        bool offersLibrary = true;
        // The album page leaves out the artist and album entries.
        bool offersArtistAndAlbum = true;
        // The address of what the page shows, for a queue addition whose song has none.
        QString containerUrl;
        // Asked for the song's album when its link names none (the search page); finding
        // none then reads as a failure.
        std::function<QCoro::Task<std::optional<AppleMusicItem>>(AppleMusicQueueTrack)> albumOfSong;
    };
    static constexpr unsigned kSuccessColour = 0xFF1F7A45;
    static constexpr unsigned kFailureColour = 0xFFB3261E;

    explicit AppleMusicSongActionsController(QObject* parent = nullptr);
    ~AppleMusicSongActionsController() override;

    void attach(AppleMusicSongActions& actions, PlaylistLoader playlists);
    void setOptions(Options options);

    // Opens the sheet for one song.
    void open(AppleMusicQueueTrack track);
    QCoro::Task<QString> askEntry(AppleMusicQueueTrack track, QStringList keys) override;
    void openSheet(AppleMusicQueueTrack track) override { open(std::move(track)); }
    QCoro::Task<QString> askPlaylist(QString artwork, QString subtitle, QString title) override;
    Q_INVOKABLE void choose(const QString& key);
    Q_INVOKABLE void closeSheet();
    // Lets the user pick one of their playlists for `songIds` (a whole list's songs too).
    void addSongIdsToMyPlaylist(QString cover, QStringList songIds, QString subtitle, QString title);
    Q_INVOKABLE void pickPlaylist(const QString& id);
    Q_INVOKABLE void closePicker();
    Q_INVOKABLE void reloadPlaylists();

    // Trimmed, blanks dropped, each once in first-seen order.
    static QStringList uniqueIds(const QStringList& ids);
    // The first character of the trimmed title, "S" for a blank one.
    static QString coverLetterOf(const QString& title);

    bool sheetOpen() const { return m_sheetOpen; }
    QString title() const { return m_track.title; }
    QString subtitle() const { return m_track.artistName.isEmpty() ? m_track.subtitle : m_track.artistName; }
    QString artworkUrl() const;
    QString coverLetter() const { return coverLetterOf(m_track.title); }
    QStringList optionKeys() const { return keys(); }
    QStringList optionLabels() const;
    bool pickerOpen() const { return m_pickerOpen; }
    bool pickerLoading() const { return m_pickerLoading; }
    QString pickerError() const { return m_pickerError; }
    StreamingRowModel* playlists() const { return m_playlistRows; }
    QString pickerTitle() const { return m_pickerTitle; }
    QString pickerSubtitle() const { return m_pickerSubtitle; }
    QString pickerArtworkUrl() const { return m_pickerArtwork; }
    QString snackText() const { return m_snackText; }
    bool snackSuccess() const { return m_snackSuccess; }
    // A page's own outcome in the same snack bar; an empty text shows nothing.
    void showSnack(bool success, const QString& text);

signals:
    void sheetChanged();
    void pickerChanged();
    void snackChanged();
    // The answer to an asking caller: the chosen key or playlist id, empty for none.
    void entryAnswered(const QString& key);
    void playlistAnswered(const QString& id);

private:
    QStringList keys() const;
    // An asking caller still waiting is answered with nothing.
    void dropAskedEntry();
    void dropAskedPlaylist();
    QCoro::Task<> run(QString key, AppleMusicQueueTrack track);
    QCoro::Task<> preparePicker(QString cover, QStringList ids, QString subtitle, QString title);
    QCoro::Task<> loadPlaylists();
    QCoro::Task<> addToPlaylist(QString playlistId, QStringList ids);

    AppleMusicSongActions* m_actions = nullptr;
    PlaylistLoader m_loadPlaylists;
    Options m_options;
    AppleMusicQueueTrack m_track;
    std::optional<QStringList> m_askedKeys;  // set while a caller waits for the chosen key
    bool m_pickerAsked = false;              // a caller waits for the picked playlist
    bool m_sheetOpen = false;
    bool m_pickerOpen = false;
    bool m_pickerLoading = false;
    int m_pickerGeneration = 0;
    QString m_pickerError;
    StreamingRowModel* m_playlistRows = new StreamingRowModel(this);
    QStringList m_pickerIds;
    QString m_pickerTitle, m_pickerSubtitle, m_pickerArtwork;
    QString m_snackText;
    bool m_snackSuccess = true;
};
