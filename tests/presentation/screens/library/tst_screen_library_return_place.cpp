#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "list_place.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The library's album and artist tabs of the real app over a loopback player of
// 150 albums by 50 artists: scrolled down, a page opened from a row or another
// tab chosen, and back, the tab shows the same row first at the same height.
class TestScreenLibraryReturnPlace : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeMusicLibrary library{1500};

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-RP", R"({"httpMusicCategoryPagingV1":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.install(player);
            screen.setDisplayRate(20);  // pages slide in every step; no check looks at a single frame
            return showAndConnect();
        }
        // The tab's view the user scrolls, list or grid, and the prefix of its rows.
        QQuickItem* view(const QString& prefix) const {
            QQuickItem* list = item(prefix + "-list");
            return list ? list : item(prefix + "-grid");
        }
        QString rowPrefix(const QString& prefix) const {
            return item(prefix + "-list") ? prefix + "-row-" : prefix + "-cell-";
        }
        // Tab `index`, whose view is `prefix`'s, chosen and shown.
        bool showTab(int index, const QString& prefix) {
            return QTest::qWaitFor([&] { return click("music-library-tab-" + QString::number(index)) && waitFor(prefix + "-list", 3000); },
                                   20'000) || waitFor(prefix + "-grid");
        }
    };
    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void backToATabItStandsWhereItWas_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("otherTab");  // -1: a page opened from a row instead
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("back");
        QTest::newRow("album page") << 2 << "albums" << -1 << "album-songs-page" << "album-back";
        QTest::newRow("artist page") << 3 << "artists" << -1 << "artist-detail-page" << "artist-back";
        QTest::newRow("albums after artists") << 2 << "albums" << 3 << "" << "";
    }
    void backToATabItStandsWhereItWas() {
        QFETCH(int, tab);
        QFETCH(QString, prefix);
        QFETCH(int, otherTab);
        QFETCH(QString, page);
        QFETCH(QString, back);
        Stage& s = *m_stage;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        if (!s.item("music-management-page")) QVERIFY(s.openAtRest("home_music_library_card", "music-management-page"));
        QVERIFY(s.showTab(tab, prefix));
        QQuickItem* view = s.view(prefix);
        QVERIFY(view);
        // Well down the list: its first rows out of sight.
        QTRY_VERIFY_WITH_TIMEOUT(view->property("count").toInt() >= 40, 10'000);
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, 24), Q_ARG(int, 0));
        const QString rows = s.rowPrefix(prefix);
        QVERIFY(s.waitFor(rows + "25"));
        QVERIFY(s.readyForPress(rows + "25"));
        const ListPlace::Place before = ListPlace::of(s.view(prefix), rows);
        QVERIFY2(before.first.startsWith(rows) && before.first != rows + "0", qPrintable(before.first));

        if (otherTab >= 0) {
            QVERIFY(s.showTab(otherTab, otherTab == 3 ? "artists" : "albums"));
            QVERIFY(s.showTab(tab, prefix));
        } else {
            QVERIFY(s.openAtRest(rows + "25", page));
            QVERIFY(s.leaveAtRest(back, page));
        }
        QVERIFY(s.readyForPress(rows + "25"));
        QTRY_COMPARE(ListPlace::of(s.view(prefix), rows).text(), before.text());
    }
};

QTEST_MAIN(TestScreenLibraryReturnPlace)
#include "tst_screen_library_return_place.moc"
