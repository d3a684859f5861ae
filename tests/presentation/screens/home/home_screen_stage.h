#pragma once
#include "connected_shell_stage.h"
#include "data/repositories/music_repository.h"
#include "fake_cover_reply.h"
#include "fake_device_routes.h"
#include "fake_home_summary.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/screens/library/library_page_services.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QStringList>
#include <QTest>
#include <memory>

// The Home tab over the real root, connected to a loopback player with a
// generated library that answers the volume it was sent.
struct HomeScreenStage : ConnectedShellStage {
    std::unique_ptr<FakeMusicLibrary> library = std::make_unique<FakeMusicLibrary>(20'000);
    int recent = 6;
    int rawVolume = 53;
    // The favourite albums the summary lists; none unless a case sets them.
    QJsonArray favoriteAlbums;
    // The cover paths the player was asked for, in order.
    QStringList coversServed;

    ~HomeScreenStage() { player.stop(); }
    bool start() {
        if (!serveHandshake("SN-H", R"({"httpMusicHomeSummaryV1":true})")) return false;
        FakeDeviceRoutes::installCommandRoute(player);
        // The player keeps what it was sent, so a read-back agrees with the pill.
        player.setRouteHandler("GET", "/settings/audio/status", [this](const RecordedRequest&) {
            return FakeReply::json(QStringLiteral(R"({"code":200,"data":{"currentVolume":"%1","maxVolumeLimit":"-10","currentAudioOutput":"rca"}})")
                                       .arg(rawVolume)
                                       .toUtf8());
        });
        player.setRouteHandler("POST", "/settings/command", [this](const RecordedRequest& r) {
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            if (body.value("operate").toString() == "changeVolume")
                rawVolume = 64 + body.value("volume_value").toString().toInt();
            return FakeReply::json(R"({"code":200,"data":true})");
        });
        player.setRouteHandler("GET", "/music/home_summary", [this](const RecordedRequest&) {
            if (favoriteAlbums.isEmpty()) return FakeReply::json(FakeHomeSummary::reply(*library, recent));
            QJsonObject reply = QJsonDocument::fromJson(FakeHomeSummary::reply(*library, recent)).object();
            QJsonObject data = reply.value("data").toObject();
            data.insert("favoriteAlbums", favoriteAlbums);
            reply.insert("data", data);
            return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
        });
        library->install(player);
        // Kept over the whole run: a cover fetched once comes from the app's cache after.
        player.setRouteHandler("GET", "/music/cover", [this](const RecordedRequest& r) {
            coversServed << r.queryValue("path");
            return fakeCoverReply();
        });
        // Pages and sheets slide in every case and each frame is the whole window
        // drawn in software; no check looks at a single frame.
        screen.setDisplayRate(20);
        return showAndConnect();
    }
    // Home at `size` over a library of `songs` with `plays` recent plays, read again.
    bool reset(QSize size, int songs, int plays) {
        // Rows are made from the seed: a library of the same size is the same library,
        // and keeping it keeps the orders it has sorted.
        if (library->songCount() != songs) library = std::make_unique<FakeMusicLibrary>(songs);
        library->install(player);
        recent = plays;
        screen.app().libraryPageServices().setCachedSongs(QStringLiteral("SN-H"), {});
        screen.app().musicRepository().libraryChanged();
        if (!resizeTo(size) || !waitFor("home-screen")) return false;
        QObject* controller = item("home-screen")->property("controller").value<QObject*>();
        if (!QTest::qWaitFor([&] { return !controller->property("isRefreshing").toBool(); }, 30'000)) return false;
        player.clearLog();
        QMetaObject::invokeMethod(controller, "refresh", Q_ARG(bool, false));
        return QTest::qWaitFor([&] { return player.requestCount("/music/home_summary") > 0; }, 20'000) &&
               QTest::qWaitFor([&] { return !controller->property("isRefreshing").toBool(); }, 30'000);
    }
    // Back from the page named `page` with its back button; a press while the page still moves
    // in is refused, so press again until it is gone.
    bool backFrom(const QString& page) { return leaveAtRest(QStringLiteral("backButton"), page); }
    // Scrolls Home so that the item named `name` stands a third of the way down the view.
    void scrollIntoView(const QString& name) {
        QQuickItem* scroll = item("home-scroll");
        QQuickItem* target = item(name);
        if (!scroll || !target) return;
        const double top = target->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
        const double end = qMax(0.0, scroll->property("contentHeight").toDouble() - scroll->height());
        scroll->setProperty("contentY", qBound(0.0, top - scroll->height() / 3, end));
    }
    // Back from the library page.
    bool backHome() { return leaveAtRest("music-library-back", "music-management-page") && waitFor("home-screen", 5000); }
    int recentRows() const {
        int rows = 0;
        for (const QString& column : {QStringLiteral("home-recent-column-0"), QStringLiteral("home-recent-column-1")})
            if (QQuickItem* c = item(column))
                for (QQuickItem* child : c->childItems())
                    rows += child->objectName().startsWith("home-recent-song-") && child->isVisible();
        return rows;
    }
    // The volume values sent since the last clearLog().
    QStringList volumes() const {
        QStringList out;
        for (const RecordedRequest& r : player.requests("/settings/command")) {
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            if (body.value("operate").toString() == "changeVolume") out << body.value("volume_value").toString();
        }
        return out;
    }
};
