#pragma once
#include "apple_music_section_opener.h"
#include "apple_music_stage.h"
#include "connected_shell_stage.h"
#include "fake_favorites_routes.h"
#include "fake_player_apple_music.h"
#include "fake_tls_platform.h"
#include "quick_items.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QQuickItem>

namespace apple_music_collections_screen {
inline const QString kCollectionsCharts = QStringLiteral("/v1/catalog/cn/charts");
inline const QString kCollectionsSongs = QStringLiteral("/v1/me/library/songs");

inline QJsonArray collectionsSongs(const QString& prefix, int from, int count) {
    QJsonArray out;
    for (int i = from; i < from + count; ++i)
        out.append(FakeAppleMusic::song(QStringLiteral("%1%2").arg(prefix).arg(i), QStringLiteral("Song %1").arg(i),
                                        QStringLiteral("Singer %1").arg(i)));
    return out;
}
}  // namespace apple_music_collections_screen

// The Apple Music section in the real shell over a loopback player and a
// loopback catalogue whose rows page: what the section's pages ask for.
struct AppleMusicCollectionsScreenStage : ConnectedShellStage {
    FakeTlsPlatform platform;
    FakeFavoritesRoutes favorites;
    bool holdGenreCharts = false;  // a genre's chart read waits for platform.releaseHeld()
    bool holdLibrarySongs = false;  // so does the library songs page's read
    // The player's now-playing route tells what it plays (FakeAppleMusic::reportPlaying).
    bool reportsNowPlaying = false;
    ~AppleMusicCollectionsScreenStage() { player.stop(); }

    bool start() {
        if (!platform.start() || !serveHandshake("SN-AMC", reportsNowPlaying ? R"({"httpNowPlayingV2":true})" : "{}"))
            return false;
        favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
        favorites.install(player);
        FakeAppleMusic::installRoutes(player);
        if (!pointAppleMusicAt(screen.app(), platform)) return false;
        // Hot songs: 25 from offset 0, 24 from 25; the tab's own row asks for fewer.
        platform.setRouteHandler("GET", apple_music_collections_screen::kCollectionsCharts, [this](const RecordedRequest& r) {
            const QString type = r.queryValue("types");
            const int offset = r.queryValue("offset").toInt();
            const bool genre = !r.queryValue("genre").isEmpty();
            if (genre && holdGenreCharts && r.queryValue("limit") == "80") return FakeReply::hang();  // the genre page's read
            QJsonArray data;
            if (type == "songs" && !genre) data = apple_music_collections_screen::collectionsSongs("s", offset, offset == 0 ? 25 : offset == 25 ? 24 : 0);
            else if (type == "albums") data = {FakeAppleMusic::album(genre ? "ga1" : "al1", genre ? "Genre Album" : "New Album")};
            else if (type == "playlists") data = {FakeAppleMusic::playlist("pl1", "Morning List")};
            return FakeReply::json(FakeAppleMusic::chartReply(type, data));
        });
        platform.setRoute("GET", "/v1/catalog/cn/genres",
                          FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("21", "genres", "Pop")})));
        platform.setRouteHandler("GET", apple_music_collections_screen::kCollectionsSongs, [this](const RecordedRequest& r) {
            if (holdLibrarySongs) return FakeReply::hang();
            const int offset = r.queryValue("offset").toInt();
            QJsonArray songs = apple_music_collections_screen::collectionsSongs("i.", offset, offset == 0 ? 25 : 24);
            if (offset > 0) songs.prepend(FakeAppleMusic::song("i.0", "Again"));  // shown already
            return FakeReply::json(FakeAppleMusic::dataReply(songs));
        });
        platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
        return showAndConnect();
    }
    bool openSection() { return AppleMusicSectionOpener::openSignedIn(*this) && waitFor("am-tab-3", 15'000); }
    StreamingListController* page(const QString& name) const {
        QQuickItem* p = item(name);
        return p ? qvariant_cast<StreamingListController*>(p->property("controller")) : nullptr;
    }
    // The requests of `path` with this limit, their offsets in order.
    QStringList offsets(const QString& path, const QString& limit, const QString& type = {}) const {
        QStringList out;
        for (const RecordedRequest& r : platform.requests(path))
            if (r.queryValue("limit") == limit && (type.isEmpty() || r.queryValue("types") == type))
                out << (r.queryValue("offset").isEmpty() ? QStringLiteral("0") : r.queryValue("offset"));  // offset 0 goes unsaid
        return out;
    }
    // One page of a home row's collection: its read of 25 from `offset` reaches the catalogue, then
    // the page holds `rows` and the window draws them. Each page is waited for on its own, so a slow
    // machine pages as far as a quick one.
    bool homePageDrawn(const QString& offset, int rows) {
        using apple_music_collections_screen::kCollectionsCharts;
        if (!QTest::qWaitFor([&] { return offsets(kCollectionsCharts, "25", "songs").contains(offset); }, 20'000))
            return false;
        if (!QTest::qWaitFor([&] {
                StreamingListController* home = page("apple-music-home-collection-page");
                // A window that shows the whole page asks for the next one at once.
                return home && home->list() && home->list()->rows()->rowCount() >= rows;
            }, 20'000))
            return false;
        return QuickItems::waitForFrame(window);
    }
    // The list is moved to its end, as a user's flick would.
    bool scrollToEnd(const QString& list) {
        QQuickItem* view = item(list);
        return view && QMetaObject::invokeMethod(view, "positionViewAtEnd");
    }
    bool back(const QString& pageName) { return leaveAtRest("am-collection-back", pageName); }
};
