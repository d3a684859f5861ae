/*
 * Checks FileStorageListController by scripting the volumes, delays, connection and capabilities
 * of a ScriptedStorage, then advancing the FakeClock so that the answers arrive. load() fills
 * volumes(), while openFavorites() asks for the capabilities first and ends in either
 * favoritesRequested or a toast. Toasts are compared by key, not by displayed text, and the
 * storage's call log shows whether anything was sent at all.
 */
#include "fake_clock.h"
#include "presentation/screens/storage/file_storage_list_controller.h"
#include "scripted_storage_services.h"
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

// The storage hub's rules over a scripted player: which volumes it shows and
// how, the listing that answers last, the cards without a usable player, and
// the favourites card's capability check.
class TestFileStorageListController : public QObject {
    Q_OBJECT

    struct Stage {
        // The storage is built on the clock and the spies on the controller, so the order of these
        // members matters.
        FakeClock clock;
        ScriptedStorage storage{clock};
        FileStorageListController controller;
        QSignalSpy toasts{&controller, &FileStorageListController::toastRequested};
        QSignalSpy favorites{&controller, &FileStorageListController::favoritesRequested};
        Stage() { controller.setServices(&storage); }
        QStringList toastKeys() const {
            QStringList out;
            for (const QList<QVariant>& t : toasts) out << t.at(0).toString();
            return out;
        }
        // The index must be below volumes().size(), since at() does not accept one outside the
        // list; the tests compare the size first.
        QVariantMap volume(int i) const { return controller.volumes().at(i).toMap(); }
    };

private slots:
    void namesTheInternalStorage_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("internal");
        QTest::newRow("trailing slash") << "/storage/emulated/0/" << true;
        // Backslashes and a trailing slash must not hide the internal storage, so the path has to
        // be normalised before it is compared.
        QTest::newRow("backslashes") << "\\storage\\emulated\\0" << true;
        QTest::newRow("usb") << "/storage/ABCD-1234" << false;
    }
    void namesTheInternalStorage() {
        QFETCH(QString, path);
        QFETCH(bool, internal);
        Stage s;
        s.storage.volumes = {path};
        s.controller.load();
        s.clock.advance(0);
        QVERIFY(!s.controller.loading());
        QCOMPARE(s.controller.volumes().size(), 1);
        QCOMPARE(s.volume(0).value("internal").toBool(), internal);
        // The normalised form serves the comparison only; the path itself is passed on as the
        // player sent it.
        QCOMPARE(s.volume(0).value("path").toString(), path);
    }

    void theListingThatAnswersLastIsShown() {
        Stage s;
        // The first listing takes 1000 ms and the second 10 ms, so the older answer comes in last
        // and has to be dropped. The lists differ in length, 1 against 2, which makes a mix-up
        // visible.
        s.storage.volumeDelayMs = 1'000;
        s.storage.volumes = {"/storage/OLD"};
        s.controller.load();
        s.storage.volumeDelayMs = 10;
        s.storage.volumes = {"/storage/NEW", "/storage/emulated/0"};
        s.controller.load();
        s.clock.advance(1'000);
        QCOMPARE(s.controller.volumes().size(), 2);
        QCOMPARE(s.volume(0).value("path").toString(), QString("/storage/NEW"));
    }

    void withoutAPlayerOnlyTheFixedCardsAnswer() {
        Stage s;
        s.storage.connected = false;
        s.controller.load();
        s.clock.advance(0);
        QVERIFY(!s.controller.loading());
        QVERIFY(s.controller.volumes().isEmpty());
        QVERIFY(s.storage.calls.isEmpty());
        QVERIFY(!s.controller.checkConnected());
        s.controller.openFavorites();
        s.clock.advance(0);
        // One toast comes from checkConnected() and one from openFavorites(); load() fails
        // silently.
        QCOMPARE(s.toastKeys(), (QStringList{"pleaseConnectDeviceFirst", "pleaseConnectDeviceFirst"}));
        QVERIFY(s.storage.calls.isEmpty());
    }

    void theFavoritesCardAsksThePlayer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("toast");
        QTest::newRow("supported") << int(ServiceCapabilitiesProbeStatus::available) << "httpFileFavoritesV1" << "";
        QTest::newRow("feature missing") << int(ServiceCapabilitiesProbeStatus::available) << "httpNowPlayingV2"
                                         << "fileFavoritesBrowseUnsupported";
        // A player that does not know the capability request gets the same toast as one that lacks
        // the feature. A failed probe proves neither, so it has a key of its own.
        QTest::newRow("older firmware") << int(ServiceCapabilitiesProbeStatus::unsupported) << ""
                                        << "fileFavoritesBrowseUnsupported";
        QTest::newRow("probe failed") << int(ServiceCapabilitiesProbeStatus::failed) << ""
                                      << "fileFavoritesCapabilityCheckFailed";
    }
    void theFavoritesCardAsksThePlayer() {
        QFETCH(int, status);
        QFETCH(QString, features);
        QFETCH(QString, toast);
        Stage s;
        s.storage.capabilities.status = ServiceCapabilitiesProbeStatus(status);
        // Only an available answer carries features. The second row builds {"features":
        // {"httpNowPlayingV2": true}}: the probe succeeds, yet the favourites stay closed.
        if (status == int(ServiceCapabilitiesProbeStatus::available))
            s.storage.capabilities.capabilities =
                ServiceCapabilities::fromJson(QJsonObject{{"features", QJsonObject{{features, true}}}});
        s.controller.openFavorites();
        s.clock.advance(0);
        QCOMPARE(s.favorites.size(), toast.isEmpty() ? 1 : 0);
        QCOMPARE(s.toastKeys(), toast.isEmpty() ? QStringList{} : QStringList{toast});
    }
};

QTEST_GUILESS_MAIN(TestFileStorageListController)
#include "tst_file_storage_list_controller.moc"
