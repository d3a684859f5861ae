/*
 * Registers NetEase's pages with the layout sweep and supplies the fakes behind them. Loading the
 * header's code only adds a ServicePartKind to the shared list; the fakes are built when its maker
 * is called with a stage. The part then follows the stage's start: the OpenAPI is served first,
 * the player's routes and the app's use of the fakes come next, and the catalogue is filled last.
 * The static functions answer by route name and need no part to exist.
 */
#pragma once
#include "fake_netease_catalogue.h"
#include "layout_service_parts.h"
#include "netease_screen_stage.h"
#include <QJsonArray>
#include <QTemporaryDir>

// NetEase's part of the layout sweep: its OpenAPI behind its pages with a
// small catalogue and a signed-in account, the playlist its detail pages open
// on, and the rows that show its pages' sections have come.
namespace LayoutRouteSweep {

class NetEaseLayoutPart final : public ServicePart {
public:
    // The playlist the catalogue holds rows for.
    static inline const QString kPlaylistId = QStringLiteral("pl25");

    explicit NetEaseLayoutPart(PartStage& stage) : m_stage(stage) {}
    bool prepare() override { return NetEaseStageSteps::serveOpenApi(openApi); }
    // useFakes alone decides the result, and it needs the stage's app to exist by now.
    bool served() override {
        NetEaseStageSteps::servePlayer(m_stage.player, netease, m_stage.favorites);
        return NetEaseStageSteps::useFakes(m_stage.screen.app(), openApi, netease, dir);
    }
    bool connected() override {
        // The OpenAPI has been up since prepare(), but the catalogue's answers are installed only
        // here, once the player is connected.
        catalogue.install();
        // Songs and header are both kept under the id that pageProperties puts in the card, so the
        // detail page asks for a playlist the catalogue holds. The same 12 goes to both, keeping
        // them in step.
        catalogue.playlistSongs.insert(kPlaylistId, FakeNetEaseCatalogue::songs(QStringLiteral("p"), 12));
        catalogue.playlistHeaders.insert(kPlaylistId,
                                         FakeNetEaseCatalogue::playlistRecord(kPlaylistId, QStringLiteral("Morning List"), 12));
        // Every section of the hi-fi and Dolby zones, the "guess" songs in two columns of cards.
        using C = FakeNetEaseCatalogue;
        const QJsonArray zone{C::hifiSongModule(QStringLiteral("Hi-Res zone"), QStringLiteral("hiresmusicpos"), QStringLiteral("hr"), 6),
                              C::hifiSongModule(QStringLiteral("Master tapes"), QStringLiteral("jymastermusicpos"), QStringLiteral("mt"), 6),
                              C::hifiSongModule(QStringLiteral("Guess you like"), QStringLiteral("skmusicpos"), QStringLiteral("sk"), 6),
                              C::hifiSongModule(QStringLiteral("Album picks"), QStringLiteral("x"), QStringLiteral("al"), 6),
                              C::hifiSongModule(QStringLiteral("Test discs"), QStringLiteral("y"), QStringLiteral("td"), 6)};
        // Both zones get the same five modules, which is why the hifi and dolby tabs registered
        // below can wait for the same item names.
        catalogue.hifiModules = zone;
        catalogue.dolbyModules = zone;
        return true;
    }

    static QVariantMap pageProperties(const QString& route) {
        // The toplist page gets the same playlist card as the playlist page, so one catalogue
        // entry serves both.
        if (route != QLatin1String("NetEasePlaylistDetailPage") && route != QLatin1String("NetEaseToplistDetailPage")) return {};
        return {{QStringLiteral("card"), QVariantMap{{QStringLiteral("id"), kPlaylistId},
                                                     {QStringLiteral("title"), QStringLiteral("Morning List")},
                                                     {QStringLiteral("subtitle"), QStringLiteral("Lin")},
                                                     {QStringLiteral("resourceType"), QStringLiteral("playlist")}}}};
    }
    static QStringList rowsShownBy(const QString& route) {
        if (route == QLatin1String("NetEasePlaylistDetailPage")) return {QStringLiteral("netease-playlist-song-0")};
        // Judged while its spinner still fills it, the album's list grows under the wheel.
        if (route == QLatin1String("NetEaseAlbumDetailPage")) return {QStringLiteral("netease-album-song-0")};
        if (route == QLatin1String("NetEaseMusicPage"))
            return {QStringLiteral("netease-card-heart-0"), QStringLiteral("netease-card-playlists-0")};
        // Any other route, the toplist page among them, counts as drawn at once.
        return {};
    }

private:
    // Must stay first: the fake player below is built from m_stage.player, and members are built
    // in the order they are declared.
    PartStage& m_stage;
    FakeNetEasePlayer netease{m_stage.player};
    FakeNetEaseOpenApi openApi;
    QTemporaryDir dir;

public:
    // Takes openApi, so it has to be declared after it; standing last, it is also destroyed before
    // it.
    FakeNetEaseCatalogue catalogue{openApi};
};

// An inline variable is one object however many sources include this header, so the part is added
// once. The values fill ServicePartKind by position: the first empty braces are popups, the second
// choices, and the two fault lists are left out and stay empty. A field added to the struct ahead
// of tabs would shift these. For example, the ranking row opens NetEaseMusicPage, presses
// netease-tab-2 and is ready once its first chart or its empty view shows.
inline const bool kNetEaseLayoutPart = ServiceParts::add({
    [](PartStage& stage) { return std::make_unique<NetEaseLayoutPart>(stage); },
    &NetEaseLayoutPart::pageProperties,
    &NetEaseLayoutPart::rowsShownBy,
    {},
    // A list whose words (its title, its empty text) follow the language.
    {QStringLiteral("NetEaseMineAlbumCollectionPage")},
    {},
    {{QStringLiteral("NetEaseMusicPage.playlists"), QStringLiteral("NetEaseMusicPage"), QStringLiteral("netease-tab-1"),
      {QStringLiteral("netease-playlist-0"), QStringLiteral("netease-playlist-message")}},
     {QStringLiteral("NetEaseMusicPage.ranking"), QStringLiteral("NetEaseMusicPage"), QStringLiteral("netease-tab-2"),
      {QStringLiteral("netease-chart-official-0"), QStringLiteral("netease-ranking-empty")}},
     {QStringLiteral("NetEaseMusicPage.hifi"), QStringLiteral("NetEaseMusicPage"), QStringLiteral("netease-tab-3"),
      {QStringLiteral("netease-hifi-hires-0"), QStringLiteral("netease-hifi-message")}},
     {QStringLiteral("NetEaseMusicPage.dolby"), QStringLiteral("NetEaseMusicPage"), QStringLiteral("netease-tab-4"),
      {QStringLiteral("netease-hifi-hires-0"), QStringLiteral("netease-hifi-message")}},
     {QStringLiteral("NetEaseMusicPage.mine"), QStringLiteral("NetEaseMusicPage"), QStringLiteral("netease-tab-5"),
      {QStringLiteral("netease-mine-profile"), QStringLiteral("netease-mine-error")}}},
});

}  // namespace LayoutRouteSweep
