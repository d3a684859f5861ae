/*
 * Runs the Apple Music section in the real shell against two loopback servers, one for the player
 * and one for the catalogue, and gives tests helpers to drive and inspect it. start() brings up
 * the servers, sets the routes, points the app at the catalogue and only then shows the window and
 * connects, so the first requests already find their answers. Tests set the public flags before
 * the step that reads them, then open the section and read its controller or count the items
 * drawn.
 */
#pragma once
#include "apple_music_section_opener.h"
#include "apple_music_stage.h"
#include "connected_shell_stage.h"
#include "fake_favorites_routes.h"
#include "fake_player_apple_music.h"
#include "fake_tls_platform.h"
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include <QJsonDocument>
#include <QQuickItem>

// The catalogue paths name the storefront "cn"; a request for another storefront would miss these
// routes and get the default reply.
inline const QString kAppleMusicScreenCharts = QStringLiteral("/v1/catalog/cn/charts");
inline const QString kAppleMusicScreenGenres = QStringLiteral("/v1/catalog/cn/genres");

// The Apple Music section in the real shell over a loopback player and a
// loopback catalogue.
struct AppleMusicSectionScreenStage : ConnectedShellStage {
    FakeTlsPlatform platform;
    FakeFavoritesRoutes favorites;
    // Good for one request: the handler clears it when it holds the reply, so a test that wants a
    // second probe held must set it again.
    bool holdCityCharts = false;
    // The player's now-playing route tells what it plays (FakeAppleMusic::reportPlaying).
    bool reportsNowPlaying = false;
    // Members of this struct are destroyed before the inherited player, so the player is stopped
    // while the objects that feed its routes still exist.
    ~AppleMusicSectionScreenStage() { player.stop(); }

    // Stops at the first step that fails and returns false. reportsNowPlaying is read here once,
    // for the handshake, so setting it after start() does not change what the handshake announced.
    bool start() {
        if (!platform.start() || !serveHandshake("SN-AMS", reportsNowPlaying ? R"({"httpNowPlayingV2":true})" : "{}")) return false;
        favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
        favorites.timeZoneId = QStringLiteral("Europe/Berlin");
        favorites.install(player);
        FakeAppleMusic::installRoutes(player);
        if (!pointAppleMusicAt(screen.app(), platform)) return false;
        serveCatalogue();
        return showAndConnect();
    }
    // Ten hot songs (the third without play parameters, the fifth titled as the second), seven
    // genres, the user's name.
    void serveCatalogue() {
        // The handler captures this stage by pointer, so the stage must not be copied or moved
        // while the catalogue is serving.
        platform.setRouteHandler("GET", kAppleMusicScreenCharts, [this](const RecordedRequest& r) {
            // Only the first probe is held: nothing may be left hanging when the app goes.
            if (r.queryValue("with") == "cityCharts" && holdCityCharts) {
                holdCityCharts = false;
                return FakeReply::hang();
            }
            const QString type = r.queryValue("types");
            QJsonArray data;
            if (type == "songs") {
                // The offset is not read, so each songs request gets the same ten rows. Ids stay
                // distinct where titles repeat: i = 4 gives id s4, "Song 1" and "Singer 4", while
                // i = 1 gives s1, "Song 1" and "Singer 1".
                for (int i = 0; i < 10; ++i)
                    data.append(i == 2 ? FakeAppleMusic::resource("s2", "songs", "Locked Song", {{"artistName", "Nobody"}})
                                       : FakeAppleMusic::song(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i == 4 ? 1 : i),
                                                              QStringLiteral("Singer %1").arg(i)));
            } else if (type == "albums") {
                data = {FakeAppleMusic::album("al1", "First Album"), FakeAppleMusic::album("al2", "Second Album")};
            } else {
                // Taken for any type other than songs and albums, a request without a type
                // included.
                data = {FakeAppleMusic::playlist("pl1", "Morning List"), FakeAppleMusic::playlist("pl2", "Evening List")};
            }
            return FakeReply::json(FakeAppleMusic::chartReply(type, data));
        });
        QJsonArray genres;
        const QStringList names{"Pop", "Rock", "Jazz", "Classical", "Electronic", "Hip-Hop", "Folk"};
        // Ids run from 10 for Pop to 16 for Folk.
        for (int i = 0; i < names.size(); ++i) genres.append(FakeAppleMusic::resource(QString::number(10 + i), "genres", names[i]));
        platform.setRoute("GET", kAppleMusicScreenGenres, FakeReply::json(FakeAppleMusic::dataReply(genres)));
        // The blanks around the name let a test see whether the section trims it.
        platform.setRoute("GET", "/v1/me/social-profile",
                          FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("me", "social-profiles", "  Ann ")})));
        // Requests without a route of their own get a valid but empty answer, so they do not fail.
        platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
    }
    // Null while the page is not there or its property holds no such controller, so callers have
    // to check before use.
    AppleMusicSectionController* section() const {
        QQuickItem* page = item("apple-music-page");
        return page ? qvariant_cast<AppleMusicSectionController*>(page->property("controller")) : nullptr;
    }
    template <class Done>
    bool pressUntil(const QString& name, Done done, int ms = 20'000) {
        return AppleMusicSectionOpener::pressUntil(*this, name, done, ms);
    }
    bool openSignedIn(const QByteArray& login) { return AppleMusicSectionOpener::openSignedIn(*this, login); }
    QString needLoginText() const {
        QQuickItem* text = item("am-need-login-text");
        return text ? text->property("text").toString() : QString();
    }
    // Drawn items under `scope` whose name begins with `prefix`.
    int visibleIn(const QString& scope, const QString& prefix) const {
        // -1 means the scope itself was not found, which a test can tell apart from 0, a scope
        // with no matching items.
        QQuickItem* within = item(scope);
        return within ? countDrawn(within, prefix) : -1;
    }
    // Walks the tree below `from`, which is not counted itself. A hidden child is skipped with its
    // whole subtree, but a matching child is still searched: a visible "row-1" that holds a
    // visible "row-1-icon" counts as 2 for the prefix "row-1".
    static int countDrawn(QQuickItem* from, const QString& prefix) {
        int n = 0;
        for (QQuickItem* child : from->childItems()) {
            if (!child->isVisible()) continue;
            if (child->objectName().startsWith(prefix)) ++n;
            n += countDrawn(child, prefix);
        }
        return n;
    }
};
