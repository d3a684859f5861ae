/*
 * Checks how a service's capability reply becomes a ServiceCapabilities record and how its
 * supports... getters answer from the stored feature map. fromJson is lenient: unreadable values
 * turn into defaults or absent fields, and the tests read its result directly with no failure
 * path. Some getters read a single key, while others combine two, either as alternatives or as a
 * joint requirement. The kGetters table drives a cross-check in which one key is set at a time and
 * the listed getters are all asked.
 */
#include "json_fixture.h"
#include "data/models/device/service_capabilities.h"
#include "data/services/device_api/api_service.h"
#include <QTest>
#include <iterator>

namespace {
// Ties a feature key to the member function that should read it. The test rows are built from the
// table of these pairs, so a new single-key getter is covered by adding one entry.
struct Getter {
    const char* key;
    bool (ServiceCapabilities::*read)() const;
};
// Keyed getters the command forms choose by.
const Getter kGetters[] = {
    {"scanSyncV2", &ServiceCapabilities::supportsScanSyncV2},
    {"httpMusicCategoryPagingV1", &ServiceCapabilities::supportsHttpMusicCategoryPagingV1},
    {"httpPlayerDisplayStylesV1", &ServiceCapabilities::supportsHttpPlayerDisplayStylesV1},
    {"httpVuDisplayStylesV1", &ServiceCapabilities::supportsHttpVuDisplayStylesV1},
    {"httpLocalLibraryDeleteFileV1", &ServiceCapabilities::supportsHttpLocalLibraryDeleteFileV1},
    {"httpLocalLibraryRemoveV1", &ServiceCapabilities::supportsHttpLocalLibraryRemoveV1},
    {"httpLocalLibraryPlayNextV1", &ServiceCapabilities::supportsHttpLocalLibraryPlayNextV1},
    {"localPlaylistReplaceV1", &ServiceCapabilities::supportsLocalPlaylistReplaceV1},
    {"httpCurrentPlaylistClearV1", &ServiceCapabilities::supportsHttpCurrentPlaylistClearV1},
    {"httpFileFavoritesV1", &ServiceCapabilities::supportsHttpFileFavoritesV1},
    {"httpNowPlayingV2", &ServiceCapabilities::supportsHttpNowPlayingV2},
    {"httpPlayerDisplayTransientArtLyricsV1", &ServiceCapabilities::supportsHttpPlayerDisplayTransientArtLyricsV1},
};
}  // namespace

class TestServiceCapabilities : public QObject {
    Q_OBJECT
private slots:
    void readsRealisticReply() {
        const auto c = ServiceCapabilities::fromJson(jsonObject(J(
            {"code":200,"protocolVersion":"3","serviceVersion":"2.4.1","deviceName":"Living room","sn":12345678,
             "phoneIp":"192.168.1.7","currentPhoneConnected":true,"httpPort":5000,"websocketPort":5100,
             "minSupportedAppVersion":"1.0","connectedPhoneCount":1,"timestamp":1700000000,
             "features":{"httpControl":true,"httpNowPlayingV2":true,"httpLocalLibraryPlayNextV1":true,
                         "httpLocalLibraryRemoveV1":1,"someFutureThing":true}})));
        QCOMPARE(c.code, 200);
        QCOMPARE(c.protocolVersion, 3);
        // The serial arrives as a number and is kept as text.
        QCOMPARE(c.sn, QStringLiteral("12345678"));
        QCOMPARE(c.currentPhoneConnected, true);
        // The library actions getter is true here because PlayNext is true and Remove is 1, and a
        // nonzero number counts as support.
        QVERIFY(c.supportsHttpControl() && c.supportsHttpNowPlayingV2() && c.supportsHttpLocalLibraryActionsV1());
        QVERIFY(!c.supportsHttpRemoteInput());
        // Keys without a getter stay in the map, so they also survive the round trip below.
        QVERIFY(c.features.contains("someFutureThing"));
        QCOMPARE(ServiceCapabilities::fromJson(c.toJson()), c);
    }

    void convertsFeatureValues() {
        const auto c = ServiceCapabilities::fromJson(jsonObject(J(
            {"features":{"httpControl":1,"httpProgress":"TRUE","httpNowPlayingV2":"yes","httpRemoteInput":null,
                         "":true,"httpCurrentPlaying":[true],"httpAlbumSummaryV1":" true"}})));
        QVERIFY(c.supportsHttpControl());
        QVERIFY(c.supportsHttpProgress());
        QVERIFY(!c.supportsHttpNowPlayingV2());
        // A text that is not recognised is stored as false, so the key exists but the feature is
        // off. Null values, empty keys and arrays are left out of the map altogether.
        QVERIFY(c.features.contains("httpNowPlayingV2"));
        QVERIFY(!c.features.contains("httpRemoteInput"));
        QVERIFY(!c.features.contains(""));
        QVERIFY(!c.features.contains("httpCurrentPlaying"));
        // Feature text is compared without trimming: " true" with its leading space does not
        // count, while "TRUE" does because case is ignored.
        QVERIFY(!c.supportsHttpAlbumSummaryV1());
    }

    void scanProgressFallsBackToProgress() {
        // An explicit false for httpScanProgress does not win: the getter is also true when
        // httpProgress is on. With both off or absent it is false.
        QVERIFY(ServiceCapabilities::fromJson(jsonObject(J({"features":{"httpScanProgress":false,"httpProgress":true}})))
                    .supportsHttpScanProgress());
        QVERIFY(!ServiceCapabilities::fromJson(jsonObject(J({"features":{"httpScanProgress":false}})))
                     .supportsHttpScanProgress());
    }

    void readsCode_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("code");
        // -1 stands for a code that could not be read, whether it is absent, a word or a bool.
        QTest::newRow("absent") << QByteArray("{}") << -1LL;
        QTest::newRow("text") << QByteArray(J({"code":"200"})) << 200LL;
        // Fractions are truncated, so 1.9 becomes 1 instead of being refused.
        QTest::newRow("real") << QByteArray(J({"code":1.9})) << 1LL;
        QTest::newRow("garbage") << QByteArray(J({"code":"ok"})) << -1LL;
        QTest::newRow("bool") << QByteArray(J({"code":true})) << -1LL;
    }
    void readsCode() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, code);
        QCOMPARE(ServiceCapabilities::fromJson(jsonObject(json)).code, code);
    }

    void readsCurrentPhoneConnected_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("state");  // -1 absent
        QTest::newRow("text 0") << QByteArray(J({"currentPhoneConnected":"0"})) << 0;
        // An unknown word leaves the field absent, unlike "0", which is a definite false.
        QTest::newRow("text no") << QByteArray(J({"currentPhoneConnected":"no"})) << -1;
        QTest::newRow("number 2") << QByteArray(J({"currentPhoneConnected":2})) << 1;
        QTest::newRow("TRUE") << QByteArray(J({"currentPhoneConnected":"TRUE"})) << 1;
    }
    void readsCurrentPhoneConnected() {
        QFETCH(QByteArray, json);
        QFETCH(int, state);
        const auto v = ServiceCapabilities::fromJson(jsonObject(json)).currentPhoneConnected;
        // Folds the optional bool into one int for the table: absent is -1, false is 0 and true is
        // 1.
        QCOMPARE(v ? int(*v) : -1, state);
    }

    // A features value that is a list is ignored as a whole; its strings are not taken as the
    // names of enabled features.
    void featuresAsListGiveNothing() {
        const auto c = ServiceCapabilities::fromJson(jsonObject(J({"features":["httpControl"]})));
        QVERIFY(c.features.isEmpty());
        QVERIFY(!c.supportsHttpControl() && !c.supportsHttpScanProgress());
    }

    void probeResults() {
        // 404 and 501 count as a missing route. A 500 does not, since it says the server failed,
        // not that the route is unknown.
        QVERIFY(ApiService::isRouteMissingStatus(404));
        QVERIFY(ApiService::isRouteMissingStatus(501));
        QVERIFY(!ApiService::isRouteMissingStatus(500));
        QVERIFY(!ServiceCapabilitiesProbeResult::unsupported().capabilities);
    }
    // The row carries the index into kGetters instead of the member pointer, so a plain int column
    // is enough and the test can compare positions.
    void eachGetterReadsItsOwnKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("getter");
        for (int i = 0; i < int(std::size(kGetters)); ++i)
            QTest::newRow(kGetters[i].key) << QString::fromLatin1(kGetters[i].key) << i;
    }
    void eachGetterReadsItsOwnKey() {
        QFETCH(QString, key);
        QFETCH(int, getter);
        ServiceCapabilities c;
        c.features.insert(key, true);
        // With one key set, the getter at the same index must be true and the others false. This
        // catches a getter wired to a neighbour's key, which a check of its own result alone could
        // miss.
        for (int i = 0; i < int(std::size(kGetters)); ++i)
            QCOMPARE((c.*kGetters[i].read)(), i == getter);
        // The key is still present but now false, which shows that the getter looks at the value
        // and not at mere presence.
        c.features.insert(key, false);
        QVERIFY(!(c.*kGetters[getter].read)());
    }

    void libraryActionsNeedBoth() {
        // Builds a fresh record on each call, so keys from one check cannot leak into the next.
        auto with = [](std::initializer_list<const char*> keys) {
            ServiceCapabilities c;
            for (const char* k : keys) c.features.insert(k, true);
            return c.supportsHttpLocalLibraryActionsV1();
        };
        // Both keys are required; the two checks after this one leave out one key each and expect
        // false.
        QVERIFY(with({"httpLocalLibraryPlayNextV1", "httpLocalLibraryRemoveV1"}));
        QVERIFY(!with({"httpLocalLibraryPlayNextV1"}));
        QVERIFY(!with({"httpLocalLibraryRemoveV1"}));
    }

    void featureValueForms_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("supported");
        // The value is pasted into the JSON as it stands, so text rows must carry their own quotes
        // while numbers and objects go in bare.
        QTest::newRow("TRUE in capitals") << QByteArray(R"("TRUE")") << true;
        QTest::newRow("number 1") << QByteArray("1") << true;
        QTest::newRow("number 2.5") << QByteArray("2.5") << true;
        QTest::newRow("text 1") << QByteArray(R"("1")") << true;
        QTest::newRow("text yes") << QByteArray(R"("yes")") << false;
        QTest::newRow("number 0") << QByteArray("0") << false;
        QTest::newRow("nested object") << QByteArray(R"({"on":true})") << false;
    }
    void featureValueForms() {
        QFETCH(QByteArray, value);
        QFETCH(bool, supported);
        const auto c = ServiceCapabilities::fromJson(jsonObject(R"({"features":{"scanSyncV2":)" + value + "}}"));
        QCOMPARE(c.supportsScanSyncV2(), supported);
    }
};

QTEST_GUILESS_MAIN(TestServiceCapabilities)
#include "tst_service_capabilities.moc"
