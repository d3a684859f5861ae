/*
 * Plain value types for the section's tabs, and the static functions that fill them from catalogue
 * records. One card type serves albums, playlists and editors' picks, so which optional fields are
 * set depends on the mapper that made the card. Text fallbacks and colours are settled during
 * mapping, so a view can draw titles and gradients as they come. The index passed to a mapper is
 * the item's place in its list and only chooses colours.
 */
#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the Kugou section's tabs draw: cards, banners, categories and the
// playlist showcases, with the generated cover's label and gradient.
struct APP_EXPORT KugouCollectionItem {
    QString title;
    QString subtitle;
    QString coverUrl;
    std::optional<QString> albumId;
    std::optional<QString> playlistId;
    // Set only by `mapMinePlaylist()`, as is `songCount`.
    std::optional<QString> playlistExtraId;
    // Set only for editors' picks, where `resourceType` tells what the id refers to; elsewhere the
    // type stays 0.
    std::optional<QString> resourceId;
    qint64 resourceType = 0;
    std::optional<QString> singerName;
    std::optional<QString> qualityLabel;
    std::optional<QString> intro;
    std::optional<QString> qualityBadge;
    std::optional<QString> description;
    std::optional<QString> publishTime;
    std::optional<QString> artLabel;
    qint64 songCount = 0;
    // At most two, already normalized and without duplicates.
    QStringList chips;
    // 0xAARRGGBB. The default 0 is fully transparent, so a new card mapper has to call `paint()`
    // as the present ones do.
    quint32 startColor = 0;
    quint32 endColor = 0;
    quint32 foregroundColor = 0;
};

// `mapBanner()` fills this by position, so a field added or moved here must be matched there.
// `KugouCategoryItem` and `KugouTrackPreview` are filled the same way.
struct APP_EXPORT KugouBannerItem {
    QString title;
    QString subtitle;
    QString imageUrl;
    QString resourceId;
    qint64 resourceType = 0;
    qint64 jumpType = 0;
    QString jumpUrl;
};

struct APP_EXPORT KugouCategoryItem {
    QString id;
    QString title;
    QString imagePath;
    quint32 startColor = 0;
    quint32 endColor = 0;
};

struct APP_EXPORT KugouTrackPreview {
    QString title;
    QString artist;
    QString coverUrl;
    QString artLabel;
    quint32 startColor = 0;
    quint32 endColor = 0;
};

struct APP_EXPORT KugouPlaylistShowcase {
    QString title;
    QList<KugouTrackPreview> tracks;  // five at most
    // Kept even when no track has a usable name, so a showcase can have an id and an empty track
    // list.
    QString playlistId;
    QString coverUrl;
    QString subtitle;
};

// The mapping from the catalogue's records to the screen models; pure.
struct APP_EXPORT KugouScreenModels {
    static QString ifEmpty(const QString& text, const QString& fallback);
    static QString joinNonEmpty(const QStringList& texts);
    static QString resourceTypeSubtitle(qint64 type);
    static QString buildArtLabel(const QString& text);
    static QString normalizeQualityLabel(const QString& label);
    static QStringList buildAlbumChips(const QString& qualityLabel, const QStringList& supportQualities);

    static KugouBannerItem mapBanner(const KugouHomeBannerDto& banner);
    static KugouCollectionItem mapHotAlbum(const KugouHomeAlbumDto& album, int index);
    static KugouCollectionItem mapEditorsPick(const KugouHomeEditorPickDto& pick, int index);
    static KugouCollectionItem mapPerfectionAlbum(const KugouHomePerfectionAlbumDto& album, int index);
    static KugouCollectionItem mapPlaylist(const KugouHomePlaylistDto& playlist, int index);
    static KugouPlaylistShowcase mapPlaylistShowcase(const KugouHomePlaylistDto& playlist,
                                                     const QList<KugouPlaylistSongDto>& songs);
    // Needs an index of 0 or more; the collection card mappers accept any.
    static KugouCategoryItem mapCategory(const KugouCategoryDto& category, int index);
    static KugouCollectionItem mapFeaturedAlbum(const KugouFeaturedAlbumDto& album, int index);
    // Collected playlists are passed with index + 5.
    static KugouCollectionItem mapMinePlaylist(const KugouMinePlaylistDto& playlist, int index);
};
