#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/recent_song_actions.h"
#include "domain/recent/recent_music_source_identity.h"
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

// The library, playlist and queue entries of an Apple Music song's sheet, as
// the recent list and the search results both run them.
struct APP_EXPORT AppleSongSheetEntries {
    // What a page shows when the song carries no id for an entry.
    struct MissingIdTexts {
        QString library;
        QString playlist;
    };
    // The sheet's entries {key, label} for `keys`; "remove" carries no label (the page names it).
    static QVariantList options(const QStringList& keys);
    // Runs "add_to_library", "add_to_playlist" or "add_to_queue"; the text to show, empty for none
    // (another key, or no playlist picked). Once `page` is gone the entry stops at its next step:
    // no picker opens and nothing is added for a page the user left.
    static QCoro::Task<QString> run(QPointer<QObject> page, AppleMusicSongActions& apple, QString key,
                                    AppleMusicQueueTrack track, MissingIdTexts missing);
};

// The actions of one recently played song, by where it came from: a library
// song gets the library's options sheet (the page runs those), an Apple Music
// song this sheet's own entries, a NetEase or Kugou song its service's sheet
// with artist, album and Remove added. Every streaming action goes through
// that service's interface.
class APP_EXPORT RecentMusicActionSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Whether favourite and add-to-library entries are offered.
    Q_PROPERTY(bool showFavoriteAction MEMBER m_showFavoriteAction NOTIFY settingsChanged)

public:
    enum class Type { Local, AppleMusic, Netease, Kugou, Unsupported };
    static inline const QString kUnsupported = QStringLiteral("暂不支持此来源的歌曲操作");

    explicit RecentMusicActionSheet(QObject* parent = nullptr);
    // Tests hand in their own; a missing service is "not available".
    void setServices(RecentSongActionServices services) { m_services = services; }

    // The root's services for the sheets QML makes, for as long as it lives.
    class Publication {
    public:
        explicit Publication(RecentSongActionServices services);
        ~Publication();
        Publication(const Publication&) = delete;
        Publication& operator=(const Publication&) = delete;
    };

    static Type sheetType(const MusicModel& song);
    // The Apple Music entries in order: keys add_to_library, add_to_playlist, add_to_queue, artist, album, remove.
    static QStringList appleOptionKeys(bool showFavoriteAction, bool offersRemove);
    static AppleMusicQueueTrack appleTrack(const MusicModel& song, const QString& mediaId);
    // The all-digit segment after "album" nearest the end of a track address, else empty.
    static QString extractAppleAlbumId(const QString& url);
    // The decoded segment after "album" with its hyphens as spaces, else the album name, else "专辑".
    static QString appleAlbumTitle(const QString& url, const QString& albumName);
    static QString appleArtistId(const QString& name, const QString& trackId);
    // The album among catalogue results that best matches the name (and artist).
    static std::optional<QJsonObject> bestAppleAlbum(const QList<QJsonObject>& albums, const QString& name,
                                                     const QString& artist);

    // Opens the actions of a recent record (a song's JSON map).
    Q_INVOKABLE void open(const QVariantMap& record, bool offersRemove);
    // An entry of the options handed out by optionsRequested.
    Q_INVOKABLE void choose(const QString& key);

signals:
    void settingsChanged();
    // A library song: the page opens the library's options sheet.
    void localRequested(const QVariantMap& record);
    // Entries of {key, label} for the page's menu.
    void optionsRequested(const QVariantList& options);
    void removeRequested();
    void toast(const QString& text);

private:
    QString title() const;
    QString artist() const;
    QString album() const;
    QString artwork() const;
    QCoro::Task<> showServiceSheet(Type type);
    QCoro::Task<> runApple(QString key);
    QCoro::Task<> openNetease(QString choice);
    QCoro::Task<> openKugou(QString choice);
    void offerRemoveOnly();

    RecentSongActionServices m_services;
    bool m_showFavoriteAction = true;
    MusicModel m_song;
    RecentMusicSourceIdentity m_identity;
    bool m_offersRemove = false;
};
