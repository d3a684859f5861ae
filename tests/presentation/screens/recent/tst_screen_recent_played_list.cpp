#include "connected_shell_stage.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_cover_reply.h"
#include "fake_favorites_routes.h"
#include "my_app.h"
#include "presentation/shell/shell_services.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QJsonArray>
#include <QTest>

// The player's play history page from Home: pages by the player's cursor,
// hides what the region cannot play, plays a record again and removes one
// where the player drops records by id — every press seen in its log.
using QuickItems::findVisible;

class TestScreenRecentPlayedList : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeFavoritesRoutes favorites;
        bool removesById = true;
        QList<QJsonObject> mutations;

        ~Stage() { player.stop(); }
        bool start(int records, const QByteArray& features = "{}") {
            if (!serveHandshake("SN-R", features)) return false;
            favorites.install(player);
            for (int i = 0; i < records; ++i)
                favorites.recent.append({i + 1, QStringLiteral("Played %1").arg(i), i == 2 ? u"netease"_qs : QString()});
            favorites.installRecentCommand(player, mutations, removesById);
            return showAndConnect();
        }
        // The list from Home's recently played section.
        bool openList() {
            if (!waitFor("home-screen")) return false;
            QMetaObject::invokeMethod(item("home-screen"), "openRecentList");
            return waitFor("recent-row-0");
        }
        QString title(int row) const {
            QQuickItem* r = item("recent-row-" + QString::number(row));
            return r ? r->property("title").toString() : QString();
        }
        QObject* controller() const {
            QQuickItem* page = item("recent-played-page");
            return page ? page->property("recent").value<QObject*>() : nullptr;
        }
        int rows() const {
            QObject* c = controller();
            QObject* model = c ? c->property("rows").value<QObject*>() : nullptr;
            return model ? model->property("count").toInt() : -1;
        }
        bool sentPath(const QString& path) const {
            for (const RecordedRequest& r : player.requests())
                if (r.query.toString(QUrl::FullyDecoded).contains(path) || QString::fromUtf8(r.body).contains(path)) return true;
            return false;
        }
    };

private slots:
    void pagesPlaysAndRemoves() {
        Stage s;
        s.favorites.recentPageSize = 100;
        QVERIFY(s.start(130));
        QVERIFY(s.openList());
        // Outside Greater China the NetEase record is hidden; the rest keep the player's order.
        QCOMPARE((QStringList{s.title(0), s.title(1), s.title(2)}), (QStringList{"Played 0", "Played 1", "Played 3"}));
        QCOMPARE(s.player.requests("/music/recently_played").first().queryValue("limit"), QString("100"));
        QVERIFY(!s.shot("recent_played_list").isEmpty());

        // Scrolling to the end reads the next page by the player's cursor.
        auto* list = qobject_cast<QQuickItem*>(s.item("recent-played-list"));
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(s.rows() >= 99, 10'000);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_COMPARE_WITH_TIMEOUT(s.rows(), 129, 10'000);
        QCOMPARE(s.player.requests("/music/recently_played").last().queryValue("cursor"), QString("c100"));
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");

        // A tap plays the record again from the player's history.
        s.player.clearLog();
        QVERIFY(s.waitAndClick("recent-row-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.sentPath("/music/recent/1.flac"), 10'000);

        // Remove: offered where the player removes by id, sent once, and the row is gone after the reload.
        bool removable = false;
        QTRY_VERIFY_WITH_TIMEOUT((QMetaObject::invokeMethod(s.controller(), "removable", Q_RETURN_ARG(bool, removable), Q_ARG(int, 0)), removable), 10'000);
        QVERIFY(s.clickIn("recent-row-0", "song-row-more"));
        QVERIFY(s.waitAndClick("song-option-remove_recent"));
        QTRY_VERIFY_WITH_TIMEOUT(s.title(0) == u"Played 1", 10'000);
        int deletes = 0;
        for (const QJsonObject& m : s.mutations) deletes += m.value("operation").toString() == u"DELETE" ? 1 : 0;
        QCOMPARE(deletes, 1);
    }

    // Each row shows its record's cover from the player and where it came from on
    // it; the song the player reports playing takes the accent, and only that one.
    void rowsShowCoversOriginsAndThePlayingSong_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void rowsShowCoversOriginsAndThePlayingSong() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        s.useLanguage(language);
        QStringList served;
        QVERIFY(s.start(4, R"({"httpNowPlayingV2":true})"));  // the third, of NetEase, is not shown outside Greater China
        s.player.setRouteHandler("GET", "/music/cover", [&served](const RecordedRequest& r) {
            served << r.queryValue("path");
            return fakeCoverReply();
        });
        // The player's own app plays the fourth record's file.
        s.player.setRoute("GET", "/music/now_playing/v2",
                          FakeReply::json(R"({"code":1,"serviceInstanceId":"svc","snapshotRevision":1,"controlContextId":"c",)"
                                          R"("source":{"packageName":"com.vessany.vsnplayer","kind":"local"},"active":true,)"
                                          R"("track":{"title":"Played 3","artist":"Recent Singer","songPath":"/music/recent/3.flac"},)"
                                          R"("playback":{"isPlaying":true,"positionMs":1000,"durationMs":200000}})"));
        s.favorites.recent[1].sourcePlatform = QStringLiteral("apple_music");
        s.favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
        // Paths of their own per case: the app keeps a cover it fetched once. The records carry the
        // songs' library ids, which the player's report of what plays does not.
        for (int i = 0; i < 4; ++i) {
            s.favorites.recent[i].coverArt = QStringLiteral("/music/recent/%1/cover%2.jpg").arg(suffix).arg(i);
            s.favorites.recent[i].musicId = QString::number(900 + i);
        }
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openList());
        QTRY_COMPARE(s.rows(), 3);
        // The badge of each origin, the picture the favourites hub shows too.
        const QStringList badges{"icon_player_source_local.svg", "third_party/app_icon_applemusic.svg",
                                 "icon_player_source_local.svg"};
        const QList<int> records{0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            QQuickItem* row = s.item("recent-row-" + QString::number(i));
            QVERIFY(row);
            const QString path = s.favorites.recent[records.at(i)].coverArt;
            QTRY_VERIFY2(served.contains(path), qPrintable(path + " not in " + served.join(", ")));
            QQuickItem* cover = findVisible(row, "song-row-cover");
            QVERIFY(cover);
            QTRY_COMPARE(cover->property("status").toInt(), 1 /* Image.Ready */);
            QVERIFY(row->property("coverUrl").toString().contains("music%2Fcover"));
            QQuickItem* badge = findVisible(row, "song-row-badge-picture");
            QVERIFY2(badge, qPrintable(badges.at(i)));
            QVERIFY(badge->property("source").toString().endsWith("/assets/images/" + badges.at(i)));
            QTRY_COMPARE(badge->property("status").toInt(), 1 /* Image.Ready */);
            QCOMPARE(badge->property("paintedWidth").toReal(), 16.0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(s.item("recent-row-2")->property("accented").toBool(), 10'000);
        QVERIFY(!s.item("recent-row-0")->property("accented").toBool());
        QVERIFY(!s.item("recent-row-1")->property("accented").toBool());
        QVERIFY(!s.shot("recent_played_covers_" + suffix).isEmpty());
    }

    // An Apple Music record opens its service's own sheet in place of the page's menu; without
    // the song's id an entry says it failed, and Remove still works.
    void aStreamingRecordOffersItsServicesEntries() {
        Stage s;
        QVERIFY(s.start(3));
        s.favorites.recent[0].sourcePlatform = QStringLiteral("apple_music");
        // Installed on the player: a service the player lacks hides its records.
        s.favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
        QVERIFY(s.openList());
        QTRY_VERIFY_WITH_TIMEOUT(!s.mutations.isEmpty(), 10'000);  // the removal probe was answered
        QVERIFY(s.clickIn("recent-row-0", "song-row-more"));
        QVERIFY(s.waitFor("apple-song-option-album"));
        QVERIFY(s.item("apple-song-option-remove"));
        QVERIFY(!s.item("recent-option-album"));
        QVERIFY(s.waitAtRest("apple-song-option-remove"));
        QVERIFY(!s.shot("recent_played_apple_music_sheet").isEmpty());
        const QString failed = s.screen.app().shellServices().uiText(QStringLiteral("添加到当前播放列表失败"));
        QVERIFY(!failed.contains(QStringLiteral("添加")));  // in the user's language
        QVERIFY(s.pressAtRest("apple-song-option-add_to_queue"));
        QTRY_VERIFY2_WITH_TIMEOUT(s.screen.app().toasts().messages().contains(failed),
                                  qPrintable(s.screen.app().toasts().messages().join(" | ")), 15'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("apple-song-option-album") || !s.item("apple-song-option-album")->isVisible(), 10'000);
        QVERIFY(s.clickIn("recent-row-0", "song-row-more"));
        QVERIFY(s.waitFor("apple-song-option-remove"));
        QVERIFY(s.pressAtRest("apple-song-option-remove"));
        QTRY_VERIFY_WITH_TIMEOUT(s.title(0) == u"Played 1", 10'000);
    }

    // The row that lies where the volume button floats keeps its more button
    // clear of it, and a press there opens the row's menu.
    void aRowUnderTheVolumeButtonKeepsItsMoreButton_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void aRowUnderTheVolumeButtonKeepsItsMoreButton() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        s.useLanguage(language);
        QVERIFY(s.start(30));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openList());
        QString why;
        QQuickItem* more = QuickItems::rowControlClearOfVolumeButton(s.window, "recent-row-", "song-row-more", &why);
        QVERIFY2(more, qPrintable(why));
        QVERIFY(!s.shot("recent_played_volume_button_" + suffix).isEmpty());
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QuickItems::sceneCentre(more).toPoint());
        QVERIFY(s.waitFor("song-option-show_details"));
    }

    // Where the bar floats over the list (a tall window), the rows that run on under it
    // show neither beside nor below it, and a press in those gaps reaches no row.
    void rowsStayHiddenAroundTheBar() {
        Stage s;
        QVERIFY(s.start(30));
        QVERIFY(s.resizeTo(QSize(720, 900)));
        QVERIFY(s.openList());
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* panel = s.item("bottom-chrome-combined-shell");
        QVERIFY(panel);
        const QRectF bar = panel->mapRectToScene(panel->boundingRect());
        QQuickItem* row = QuickItems::rowAcross(s.window, bar, "recent-row-");
        QVERIFY2(row, "no row runs on under the bar");
        const QColor page = s.screen.app().themeProvider().pageBackgroundColor();
        const QImage shown = s.window->grabWindow();
        const QList<QPointF> gaps{{bar.left() / 2, bar.center().y()},
                                  {(bar.right() + s.window->width()) / 2, bar.center().y()},
                                  {bar.center().x(), (bar.bottom() + s.window->height()) / 2}};
        for (const QPointF& gap : gaps) {
            const QColor at = shown.pixelColor(gap.toPoint());
            QVERIFY2(qAbs(at.red() - page.red()) <= 2 && qAbs(at.green() - page.green()) <= 2 && qAbs(at.blue() - page.blue()) <= 2,
                     qPrintable(QString("%1 at %2,%3").arg(at.name()).arg(gap.x()).arg(gap.y())));
            QQuickItem* target = QuickItems::pressTargetAt(s.window, gap);
            QVERIFY2(target != row && !(target && row->isAncestorOf(target)),
                     qPrintable(QString("a press at %1,%2 reaches %3").arg(gap.x()).arg(gap.y()).arg(row->objectName())));
        }
        QVERIFY(!s.shot("recent_played_around_the_bar_720x900").isEmpty());
    }

    void removalOnlyWhereThePlayerSupportsIt() {
        Stage s;
        s.removesById = false;
        QVERIFY(s.start(3));
        QVERIFY(s.openList());
        QTRY_VERIFY_WITH_TIMEOUT(!s.mutations.isEmpty(), 10'000);  // the probe was answered
        QVERIFY(s.clickIn("recent-row-0", "song-row-more"));
        QVERIFY(s.waitFor("song-option-show_details"));
        QVERIFY(!s.item("song-option-remove_recent"));
        QVERIFY(s.item("song-option-add_to_custom_playlist"));
    }

    // A quiet reload that fails (after a removal, a pull) keeps the rows it had and says so in a
    // toast; the footer's Retry reads the list from the top again.
    void aFailedQuietReloadKeepsTheList() {
        Stage s;
        QVERIFY(s.start(3));
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.openList());
        QVERIFY(!s.shot("recent_played_list_narrow").isEmpty());
        QSignalSpy notices(s.controller(), SIGNAL(noticeKey(QString,QVariantList)));
        s.player.setRouteHandler("GET", "/music/recently_played", [](const RecordedRequest&) {
            return FakeReply::json(R"({"code":500,"message":"busy"})");
        });
        QMetaObject::invokeMethod(s.controller(), "reload");
        QTRY_VERIFY_WITH_TIMEOUT(notices.count() > 0, 10'000);
        QCOMPARE(notices.last().at(0).toString(), QString("operationFailedWithError"));
        QCOMPARE(s.title(0), QString("Played 0"));
        QVERIFY(!s.item("recent-error") || !s.item("recent-error")->isVisible());

        s.favorites.install(s.player);
        s.player.clearLog();
        QVERIFY(s.waitAndClick("recent-more-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.player.requests("/music/recently_played").isEmpty(), 10'000);
        QCOMPARE(s.player.requests("/music/recently_played").first().queryValue("cursor"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("recent-more-retry") || !s.item("recent-more-retry")->isVisible(), 10'000);
    }

    void emptyHistory() {
        Stage s;
        QVERIFY(s.start(0));
        QMetaObject::invokeMethod(s.item("home-screen"), "openRecentList");
        QVERIFY(s.waitFor("recent-empty"));
        QVERIFY(!s.shot("recent_played_empty").isEmpty());
    }
};

QTEST_MAIN(TestScreenRecentPlayedList)
#include "tst_screen_recent_played_list.moc"
