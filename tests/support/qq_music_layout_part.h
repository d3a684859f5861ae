/*
 * Hooks one music service's pages into the layout sweep, mostly as tables keyed by route name.
 * Initialising the constant at the end registers a factory, two lookups and a list of tabs through
 * ServiceParts::add. The factory makes a part bound to one stage, and prepare() installs the fake
 * service on that stage's player. The lookups are static and read no stage, so they can be called
 * before a part exists. Routes, properties and items are plain strings here, so renaming one in
 * the QML means changing it here too.
 */
#pragma once
#include "fake_player_qq_music.h"
#include "layout_service_parts.h"

// QQ Music's part of the layout sweep: the player's QQ Music app signed in
// with a small catalogue behind every page, the items its detail pages open
// on, and the tabs of its section, its library lists, the singer's page and
// the new songs' filters.
namespace LayoutRouteSweep {

// Keeps the stage by reference, so the stage has to outlive the part, while the fake is a member
// and goes with it.
class QqMusicLayoutPart final : public ServicePart {
public:
    explicit QqMusicLayoutPart(PartStage& stage) : m_stage(stage) {}
    // Its routes go on before the sweep's playing song does: that song's now playing stands over the app's.
    bool prepare() override {
        qq.install(m_stage.player);
        return true;
    }

    // Compares the route by its exact name and returns the properties for the first match. The
    // map's keys are property names, so a misspelt key still compiles.
    static QVariantMap pageProperties(const QString& route) {
        // The item is taken from the fake's own playlists: one is asked for and first() takes it,
        // which needs a list that is not empty. A count of 0 would break that.
        if (route == QLatin1String("QqMusicContentDetailPage"))
            return {{QStringLiteral("item"), FakePlayerQqMusic::playlists(QStringLiteral("Treasure"), 1).first().toVariantMap()},
                    {QStringLiteral("detailKind"), QStringLiteral("playlist")},
                    {QStringLiteral("initiallyCollected"), false}};
        if (route == QLatin1String("QqMusicArtistDetailPage"))
            return {{QStringLiteral("artist"), QVariantMap{{QStringLiteral("id"), QStringLiteral("500")},
                                                           {QStringLiteral("mid"), QStringLiteral("smid500")},
                                                           {QStringLiteral("name"), QStringLiteral("Singer Detail")}}},
                    {QStringLiteral("initiallyFollowed"), false}};
        // The ids are integers here, while the artist's id above is the string "500".
        if (route == QLatin1String("QqMusicAudiobookListingPage"))
            return {{QStringLiteral("title"), QStringLiteral("Stories")}, {QStringLiteral("categoryId"), 1},
                    {QStringLiteral("subCategoryId"), 0}, {QStringLiteral("rankId"), 0},
                    {QStringLiteral("listingKind"), QStringLiteral("category")}};
        if (route == QLatin1String("QqMusicNewContentPage")) return {{QStringLiteral("contentType"), QStringLiteral("songs")}};
        if (route == QLatin1String("QqMusicSongCollectionPage")) return {{QStringLiteral("kind"), QStringLiteral("liked")}};
        if (route == QLatin1String("QqMusicSearchPage")) return {{QStringLiteral("opensPages"), true}};
        if (route == QLatin1String("QqMusicIntroductionPage"))
            return {{QStringLiteral("title"), QStringLiteral("Treasure Playlist 0")},
                    {QStringLiteral("description"), QStringLiteral("Songs for a long evening, picked one by one.")},
                    {QStringLiteral("tags"), QStringList{QStringLiteral("Pop"), QStringLiteral("Night")}},
                    {QStringLiteral("introductionKind"), QStringLiteral("playlist")}};
        // Other routes get an empty map; QqMusicPage, for one, has rows listed below but no
        // properties.
        return {};
    }
    // The table is built once, on the first call. A route without an entry, such as
    // QqMusicSearchPage, gives an empty list and adds nothing to the table. Names are not unique
    // across pages: qq-library-card-0 stands for both the audiobook listing and the collected
    // page, so a name means something only together with its route.
    static QStringList rowsShownBy(const QString& route) {
        static const QHash<QString, QStringList> rows{
            {QStringLiteral("QqMusicPage"), {QStringLiteral("qq-tile-rec:treasures-0")}},
            {QStringLiteral("QqMusicContentDetailPage"), {QStringLiteral("qq-detail-row-0")}},
            {QStringLiteral("QqMusicArtistDetailPage"), {QStringLiteral("qq-artist-song-0")}},
            {QStringLiteral("QqMusicRankPage"), {QStringLiteral("qq-tile-rank:0-0")}},
            {QStringLiteral("QqMusicNewContentPage"), {QStringLiteral("qq-new-song-0")}},
            {QStringLiteral("QqMusicAudiobookListingPage"), {QStringLiteral("qq-library-card-0")}},
            {QStringLiteral("QqMusicCollectedPage"), {QStringLiteral("qq-library-card-0")}},
            {QStringLiteral("QqMusicPurchasedPage"), {QStringLiteral("qq-library-song-0")}},
            {QStringLiteral("QqMusicSongCollectionPage"), {QStringLiteral("qq-library-song-0")}},
            {QStringLiteral("QqMusicFollowedArtistsPage"), {QStringLiteral("qq-library-artist-0")}},
            {QStringLiteral("QqMusicMinePlaylistsPage"), {QStringLiteral("qq-own-playlist-0")}},
        };
        return rows.value(route);
    }

private:
    PartStage& m_stage;

public:
    FakePlayerQqMusic qq;
};

namespace QqMusicLayoutTabs {
// A tab pressed on `route`'s page and the items of which one shown tells it has come.
inline TabOpening tab(const char* subject, const char* route, const char* press, QStringList shows) {
    // The braces fill TabOpening by position, so the order must follow its fields.
    return {QString::fromLatin1(subject), QString::fromLatin1(route), QString::fromLatin1(press), std::move(shows)};
}
inline QList<TabOpening> all() {
    // Shared by the four album and audiobook tabs of the collected and purchased pages, where the
    // blank item counts as well as a first card.
    const QStringList libraryCards{QStringLiteral("qq-library-card-0"), QStringLiteral("qq-library-blank")};
    // Most entries name an error or empty item beside the first row, so a tab that brings no rows
    // can still be seen to have come. For example, QqMusicPage.zone presses qq-tab-1 and takes
    // qq-tile-zone:0-0, qq-zone-error or qq-zone-empty.
    return {
        tab("QqMusicPage.zone", "QqMusicPage", "qq-tab-1", {"qq-tile-zone:0-0", "qq-zone-error", "qq-zone-empty"}),
        tab("QqMusicPage.playlists", "QqMusicPage", "qq-tab-2", {"qq-playlist-card-0", "qq-playlist-error", "qq-playlist-empty"}),
        tab("QqMusicPage.artists", "QqMusicPage", "qq-tab-3", {"qq-artist-card-0", "qq-artist-error", "qq-artist-empty"}),
        tab("QqMusicPage.audiobooks", "QqMusicPage", "qq-tab-4", {"qq-category-0", "qq-audiobook-error", "qq-audiobook-empty"}),
        tab("QqMusicPage.mine", "QqMusicPage", "qq-tab-5", {"qq-mine-name", "qq-mine-error"}),
        tab("QqMusicCollectedPage.albums", "QqMusicCollectedPage", "qq-library-tab-1", libraryCards),
        tab("QqMusicCollectedPage.audiobooks", "QqMusicCollectedPage", "qq-library-tab-2", libraryCards),
        tab("QqMusicPurchasedPage.albums", "QqMusicPurchasedPage", "qq-library-tab-1", libraryCards),
        tab("QqMusicPurchasedPage.audiobooks", "QqMusicPurchasedPage", "qq-library-tab-2", libraryCards),
        tab("QqMusicArtistDetailPage.albums", "QqMusicArtistDetailPage", "qq-artist-tab-1", {"qq-artist-album-0", "qq-detail-retry"}),
        tab("QqMusicNewContentPage.second", "QqMusicNewContentPage", "qq-filter-tab-2", {"qq-new-song-0", "qq-new-content-state"}),
    };
}
}  // namespace QqMusicLayoutTabs

// Being inline, this is one variable however many sources include the header, so the part is added
// once per program. The fields go by position: the empty braces hold places, and dropping one
// would shift the tabs into another field.
inline const bool kQqMusicLayoutPart = ServiceParts::add({
    [](PartStage& stage) { return std::make_unique<QqMusicLayoutPart>(stage); },
    &QqMusicLayoutPart::pageProperties,
    &QqMusicLayoutPart::rowsShownBy,
    {},
    {},
    {},
    QqMusicLayoutTabs::all(),
    {},
});

}  // namespace LayoutRouteSweep
