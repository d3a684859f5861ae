#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "data/services/streaming/recent_song_actions.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <optional>
#include <QList>
#include <QString>
#include <QVariantMap>

class KugouAccountCheck;
class KugouFavoriteOperations;
class KugouSongSheet;
class KugouMusicDeviceControlService;
class KugouMusicHomeService;
class MusicProvider;
struct KugouDeviceTrack;
struct KugouDeviceSource;

// What the section's list pages do alike: a page to open (or the hint shown
// instead), an album row of a grid and its more sheet with its queue and
// favourite rows, and the words of a failure. Rows carry a `KugouRowRecord`.
class APP_EXPORT KugouPageActions {
public:
    struct Opening {
        QString route;
        QVariantMap properties;
        QString hint;  // shown when there is no route
    };
    static inline const QString kQueueAlbum = QStringLiteral("queue");
    static inline const QString kCollectAlbum = QStringLiteral("collect");

    // The platform's words, trimmed, else the fallback.
    static QString failureText(const QString& message, const QString& fallback);
    // A failed outcome as the page says it: the platform's words for a refusal, the fallback for any other kind.
    static QString failureText(const Failure& failure, const QString& fallback);
    // A play of liked songs: the song's heart stays liked when the player reports it, whatever its
    // first frames say. The song itself shows only once the player reports it.
    static void rememberLiked(MusicProvider* music, const QString& songId);
    // An album of a grid (a singer's, a category's): its line under the title is the singer and
    // the year, the non-blank ones joined by `separator`, else "专辑".
    static StreamingRow albumRow(const QString& id, const QString& name, const QString& singer, const QString& cover,
                                 const QString& quality, const QString& publishTime, const QString& year, const QString& intro,
                                 const QString& separator);
    static QString albumLine(const QString& singer, const QString& year, const QString& separator);
    // The platform's quality word as an album's badge names it.
    static QString albumQualityLabel(const QString& raw);
    // An album row's page; a hint when it has no id.
    static Opening albumPage(const StreamingRow& album);
    // The album of a song row, as the row knows it.
    static Opening albumPageOfSong(const StreamingRow& song);
    // A singer's page by id, else by the hit a name search finds.
    static QCoro::Task<Opening> singerPage(KugouMusicHomeService* home, QString id, QString name, QString image);
    // The album sheet's two rows, queue first.
    static QList<StreamingSongSheetOption> albumMoreOptions(const QString& queueIcon);
    // Appends the album (with `singer`) to the player's queue; the hint to show.
    static QCoro::Task<QString> queueAlbum(KugouMusicDeviceControlService* device, StreamingRow album, QString singer,
                                           KugouDeviceSource source);
    // Adds the album to the favourites; the hint to show.
    static QCoro::Task<QString> collectAlbum(KugouFavoriteOperations* favorites, QString albumId);
};

// An album row's more sheet on a grid page: the album queued, or taken into
// the favourites (one change at a time, the stored login read first).
class APP_EXPORT KugouAlbumMore final : public QObject {
    Q_OBJECT
public:
    struct Roads {
        KugouSongSheet* sheet = nullptr;
        KugouMusicDeviceControlService* device = nullptr;
        KugouFavoriteOperations* favorites = nullptr;
    };
    // `account`: the page's, a sibling that lives as long as this.
    KugouAlbumMore(KugouAccountCheck* account, QObject* parent) : QObject(parent), m_account(account) {}
    // The sheet over `album` (`artist` under its title and with the queued album), then what it
    // did, in words; empty: nothing to say (dismissed, or a favourite change still on its way).
    QCoro::Task<QString> open(Roads roads, StreamingRow album, QString artist, KugouDeviceSource source);

private:
    KugouAccountCheck* m_account;  // the page's, which holds this too
    bool m_collecting = false;
};
