#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

struct MusicModel;

// What Apple Music's song entries need of the service; every call answers
// "not available" until the service's client lands.
class APP_EXPORT AppleMusicSongActions {
public:
    virtual ~AppleMusicSongActions() = default;
    // Takes the service tokens from the player.
    virtual QCoro::Task<Outcome<>> login();
    virtual QCoro::Task<Outcome<bool>> addSongToLibrary(QString songId);
    // The user's pick among their Apple Music playlists; an empty id when they picked none.
    virtual QCoro::Task<Outcome<QString>> pickLibraryPlaylist(QString artwork, QString artist, QString title);
    virtual QCoro::Task<Outcome<bool>> addSongsToLibraryPlaylist(QString playlistId, QStringList songIds);
    // The player's reply.
    virtual QCoro::Task<Outcome<QJsonObject>> addToCurrentPlaylistFromTrack(AppleMusicQueueTrack track);
    // Album results of a catalogue search: id, title, subtitle.
    virtual QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(QString term, int limit);
    // The service's artist and album pages, for an item of id, type, title, subtitle, artworkUrl, url.
    virtual QCoro::Task<Outcome<>> openArtist(QJsonObject item);
    virtual QCoro::Task<Outcome<>> openAlbum(QJsonObject item);
};

// The library, playlist and queue entries of an Apple Music song's sheet, as
// the recent list and the search results both run them, and the rules that
// find a song's album and artist pages.
struct APP_EXPORT AppleSongSheetEntries {
    // What a page shows when the song carries no id for an entry.
    struct MissingIdTexts {
        QString library;
        QString playlist;
    };
    // The entries in order: keys add_to_library, add_to_playlist, add_to_queue, artist, album, remove.
    static QStringList optionKeys(bool showFavoriteAction, bool offersRemove);
    // The sheet's entries {key, label} for `keys`; "remove" carries no label (the page names it).
    static QVariantList options(const QStringList& keys);
    // An entry's label; empty for "remove" (the page names it) and unknown keys.
    static QString label(const QString& key);
    // Runs "add_to_library", "add_to_playlist" or "add_to_queue"; the text to show, empty for none
    // (another key, or no playlist picked). Once `page` is gone the entry stops at its next step:
    // no picker opens and nothing is added for a page the user left.
    static QCoro::Task<QString> run(QPointer<QObject> page, AppleMusicSongActions& apple, QString key,
                                    AppleMusicQueueTrack track, MissingIdTexts missing);

    static AppleMusicQueueTrack track(const MusicModel& song, const QString& mediaId);
    // The all-digit segment after "album" nearest the end of a track address, else empty.
    static QString extractAlbumId(const QString& url);
    // The decoded segment after "album" with its hyphens as spaces, else the album name, else "专辑".
    static QString albumTitle(const QString& url, const QString& albumName);
    static QString artistId(const QString& name, const QString& trackId);
    // The album among catalogue results that best matches the name (and artist).
    static std::optional<QJsonObject> bestAlbum(const QList<QJsonObject>& albums, const QString& name,
                                                const QString& artist);
};
