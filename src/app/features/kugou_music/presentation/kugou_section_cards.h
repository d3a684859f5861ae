#pragma once
#include "app_export.h"
#include "features/kugou_music/application/kugou_screen_models.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_device_records.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qqmlregistration.h>


// A hub card's drawing, as its row's record: texts, picture, palette, date
// and quality icons (a category card uses its title, picture and palette).
struct APP_EXPORT KugouCardRecord {
    Q_GADGET
    QML_VALUE_TYPE(kugouCardRecord)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(QString artLabel MEMBER artLabel)
    Q_PROPERTY(bool hasArtLabel MEMBER hasArtLabel)
    Q_PROPERTY(QString startColor MEMBER startColor)
    Q_PROPERTY(QString endColor MEMBER endColor)
    Q_PROPERTY(QString textColor MEMBER textColor)
    Q_PROPERTY(QString publishTime MEMBER publishTime)
    Q_PROPERTY(QString chipIcon MEMBER chipIcon)
    Q_PROPERTY(QString qualityIcon MEMBER qualityIcon)
    Q_PROPERTY(QString badgeIcon MEMBER badgeIcon)
    Q_PROPERTY(QString intro MEMBER intro)
    Q_PROPERTY(QString secondLine MEMBER secondLine)

public:
    bool operator==(const KugouCardRecord&) const = default;
    QString title;
    QString subtitle;
    QString image;
    QString artLabel;
    bool hasArtLabel = false;
    QString startColor;
    QString endColor;
    QString textColor;
    QString publishTime;
    QString chipIcon;
    QString qualityIcon;
    QString badgeIcon;
    QString intro;
    QString secondLine;
};
Q_DECLARE_METATYPE(KugouCardRecord)

// The section's cards as QML draws them and the pages and plays they lead to.
struct APP_EXPORT KugouSectionCards {
    static QString color(quint32 argb);
    // A card's drawing: texts, picture, palette, date and quality icons.
    static KugouCardRecord cardOf(const KugouCollectionItem& item);
    static QVariantMap showcaseOf(const KugouPlaylistShowcase& showcase);
    static KugouCardRecord categoryOf(const KugouCategoryItem& item);
    // A card as a lane's row: its title and subtitle, its drawing in the record.
    static StreamingRow rowOf(const KugouCardRecord& card);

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

    using Send = std::function<QCoro::Task<KugouMusicDeviceControlService::PlayReply>(KugouMusicDeviceControlService&)>;
    // What a failed play says: a refusal as `text` (the player's words or the fallback), or,
    // when the player never answered, the catalogue key of the words for that.
    using Failed = std::function<void(const QString& text, const QString& catalogueKey)>;
    // Sends a play; its failure is handed to `failed` only while `owner` still lives.
    static void play(KugouMusicDeviceControlService* device, QObject* owner, Send send, QString fallback, Failed failed);
    // Says a failure through `owner`'s message(text) or catalogueMessage(key).
    template <typename Owner>
    static Failed sayer(Owner* owner) {
        return [owner](const QString& text, const QString& key) {
            if (key.isEmpty()) emit owner->message(text);
            else emit owner->catalogueMessage(key);
        };
    }
};
