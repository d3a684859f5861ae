#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "data/services/streaming/recent_song_actions.h"
#include <QCoroTask>
#include <QJsonObject>
#include <optional>
#include <QList>
#include <QString>
#include <QVariantMap>

class KugouFavoriteOperations;
class KugouMusicDeviceControlService;
class KugouMusicHomeService;
class MusicProvider;
struct KugouDeviceTrack;
struct KugouDeviceSource;

// What the section's list pages do alike: a page to open (or the hint shown
// instead), a song row as its sheet takes it, an album's more sheet with its
// queue and favourite rows, and the words of a failure. Rows are the pages'
// QVariantMaps ("id", "title", "singer", "album", "albumId", "cover",
// "rawQuality", "publishTime", "intro", "favourite" once the sheet changed it).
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
    // The player's answer to a hand-over as the kit reads one: no answer at all is an unreachable
    // player (the kit's words), a refusal keeps the player's words or `fallback`.
    static Outcome<> playAnswer(const std::optional<QJsonObject>& reply, const QString& fallback);
    // The player surfaces show `track` at once, before the player confirms it (`collect`: its favourite flag).
    static void preview(MusicProvider* music, const KugouDeviceTrack& track, std::optional<bool> collect = std::nullopt);
    // An album row's page; a hint when it has no id.
    static Opening albumPage(const QVariantMap& album);
    // The album of a song row, as the row knows it.
    static Opening albumPageOfSong(const StreamingRow& song);
    // A singer's page by id, else by the hit a name search finds.
    static QCoro::Task<Opening> singerPage(KugouMusicHomeService* home, QString id, QString name, QString image);
    // The album sheet's two rows, queue first.
    static QList<StreamingSongSheetOption> albumMoreOptions(const QString& queueIcon);
    // Appends the album to the player's queue; the hint to show.
    static QCoro::Task<QString> queueAlbum(KugouMusicDeviceControlService* device, QVariantMap album,
                                           KugouDeviceSource source);
    // Adds the album to the favourites; the hint to show.
    static QCoro::Task<QString> collectAlbum(KugouFavoriteOperations* favorites, QString albumId);
};
