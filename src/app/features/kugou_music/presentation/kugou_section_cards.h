#pragma once
#include "app_export.h"
#include "features/kugou_music/application/kugou_screen_models.h"
#include "features/kugou_music/data/kugou_device_records.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <optional>

class KugouMusicDeviceControlService;

// The section's cards as QML draws them and the pages and plays they lead to.
struct APP_EXPORT KugouSectionCards {
    static QString color(quint32 argb);
    // A card's drawing: texts, picture, palette, date and quality icons.
    static QVariantMap cardOf(const KugouCollectionItem& item);
    static QVariantMap showcaseOf(const KugouPlaylistShowcase& showcase);
    static QVariantMap categoryOf(const KugouCategoryItem& item);

    // The album page's properties for a card with an album id; none without one.
    static std::optional<QVariantMap> albumPage(const KugouCollectionItem& item, const QString& albumId);
    static QVariantMap playlistPage(const QString& playlistId, const QString& title, const QString& cover,
                                    const QString& intro);

    struct CollectionPlay {
        KugouDeviceCard card;
        KugouDeviceSource source;
    };
    // A feature card's play: its playlist, else album, else singer; none without an id.
    static std::optional<CollectionPlay> featurePlay(const KugouCollectionItem& item);
    // One recommended song as the player takes it.
    static KugouDeviceTrack pickSong(const KugouCollectionItem& item, const QString& songId);

    // Sends a play; a refusal is handed to `failed` as the player's text or `fallback`,
    // only while `owner` still lives.
    static void play(KugouMusicDeviceControlService* device, QObject* owner,
                     std::function<QCoro::Task<std::optional<QJsonObject>>(KugouMusicDeviceControlService&)> send,
                     QString fallback, std::function<void(const QString&)> failed);
};
