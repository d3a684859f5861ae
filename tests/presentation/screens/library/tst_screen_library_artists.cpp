#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "presentation/screens/library/artist_photo_loader.h"
#include "presentation/screens/library/library_category_tab_controller.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

// The artists tab of the real app over a loopback player of 100 artists:
// only the cards that were built ask for their photos, 20 at most a
// request, never for an artist without a photo path, and the photos show on
// their cards; the heart of a list card follows the artist on the player.
class TestScreenLibraryArtists : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeMusicLibrary library{3000};

        ~Stage() { player.stop(); }
        bool start(QSize size) {
            if (!serveHandshake("SN-AR", R"({"httpMusicCategoryPagingV1":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.install(player);
            return showAndConnect() && resizeTo(size);
        }
        LibraryCategoryTabController* artists() const {
            QQuickItem* tab = item("library-artists-tab");
            return tab ? qobject_cast<LibraryCategoryTabController*>(tab->property("category").value<QObject*>()) : nullptr;
        }
        // Every artist the photo requests named, request by request.
        QList<QStringList> photoRequests() const {
            QList<QStringList> out;
            for (const RecordedRequest& r : player.requests("/music/singer/photo"))
                out << FakeMusicLibrary::singerPhotoNames(r);
            return out;
        }
        int artistIndex(const QString& name) const {
            for (int r = 0; r < library.artistCount(); ++r)
                if (library.artistName(r) == name) return r;
            return -1;
        }
    };

private slots:
    void photosOfBuiltCardsAndFollowing_data() { QmlScreenStage::addWindowSizes(); }
    void photosOfBuiltCardsAndFollowing() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        QVERIFY(s.waitFor("home_music_library_card") && s.click("home_music_library_card"));
        QVERIFY(s.waitFor("music-management-page"));
        QVERIFY(QTest::qWaitFor([&] { return s.click("music-library-tab-3") && s.waitFor("artists-row-0", 3000); }, 20'000));
        LibraryCategoryTabController* tab = s.artists();
        QVERIFY(tab);
        QTRY_COMPARE_WITH_TIMEOUT(tab->model()->rowCount(), s.library.artistCount(), 10'000);

        // Photos arrive for the cards in view and show on them.
        QTRY_VERIFY_WITH_TIMEOUT(!tab->model()->rowAt(0).value("photo").toString().isEmpty() ||
                                     !FakeMusicLibrary::hasPhoto(s.artistIndex(tab->model()->rowAt(0).value("name").toString())),
                                 15'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.photoRequests().isEmpty() && tab->photos() && !tab->photos()->isLoading() &&
                                     tab->photos()->pendingNames().isEmpty(),
                                 15'000);
        QSet<QString> asked;
        for (const QStringList& names : s.photoRequests()) {
            QVERIFY(!names.isEmpty() && names.size() <= ArtistPhotoLoader::kBatchSize);
            for (const QString& name : names) {
                QVERIFY2(FakeMusicLibrary::hasPhoto(s.artistIndex(name)), qPrintable(name));
                asked.insert(name);
            }
        }
        // Only built cards asked: far fewer than the list holds.
        QVERIFY2(asked.size() < s.library.artistCount() / 2, qPrintable(QString::number(asked.size())));
        int shown = 0;
        for (int row = 0; row < tab->model()->rowCount(); ++row)
            if (!tab->model()->rowAt(row).value("photo").toString().isEmpty()) ++shown;
        QCOMPARE(shown, int(asked.size()));
        QVERIFY(!s.shot("library_artists_photos_" + suffix).isEmpty());

        // The first card's heart: the command goes out and the heart turns.
        const QVariantMap first = tab->model()->rowAt(0);
        const bool followed = first.value("followed").toBool();
        s.player.clearLog();
        QVERIFY(s.clickIn("artists-row-0", "artist-card-follow"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("Collecting_artists").size(), 1, 10'000);
        const RecordedRequest sent = s.commands("Collecting_artists").first();
        QCOMPARE(sent.queryValue("song_artists"), first.value("name").toString());
        QCOMPARE(sent.queryValue("song_collect"), followed ? QString("0") : QString("1"));
        QCOMPARE(tab->model()->rowAt(0).value("followed").toBool(), !followed);
    }
};

QTEST_MAIN(TestScreenLibraryArtists)
#include "tst_screen_library_artists.moc"
