/*
 * Checks how ServiceCapabilities::fromJson turns loosely typed JSON into typed fields and a set of
 * named features, and what the supports queries then answer. Conversion rules differ by field: a
 * feature with unknown text is kept as off, while a code or connection state that can't be read
 * counts as absent. A last test covers how a probe result sorts HTTP statuses.
 */
#include "json_fixture.h"
#include "service_capabilities.h"
#include <QTest>

class TestServiceCapabilities : public QObject {
    Q_OBJECT
private slots:
    // The reply mixes types on purpose: protocolVersion arrives as text and becomes the number 3,
    // while sn arrives as the number 12345678 and becomes text.
    void readsRealisticReply() {
        const auto c = ServiceCapabilities::fromJson(jsonObject(J(
            {"code":200,"protocolVersion":"3","serviceVersion":"2.4.1","deviceName":"Living room","sn":12345678,
             "phoneIp":"192.168.1.7","currentPhoneConnected":true,"httpPort":5000,"websocketPort":5100,
             "minSupportedAppVersion":"1.0","connectedPhoneCount":1,"timestamp":1700000000,
             "features":{"httpControl":true,"httpNowPlayingV2":true,"httpLocalLibraryPlayNextV1":true,
                         "httpLocalLibraryRemoveV1":1,"someFutureThing":true}})));
        QCOMPARE(c.code, 200);
        QCOMPARE(c.protocolVersion, 3);
        QCOMPARE(c.sn, QStringLiteral("12345678"));
        QCOMPARE(c.currentPhoneConnected, true);
        // The reply has no key named after the local library actions query. That query is true
        // here with the play-next and remove flags on, the latter given as the number 1.
        QVERIFY(c.supportsHttpControl() && c.supportsHttpNowPlayingV2() && c.supportsHttpLocalLibraryActionsV1());
        QVERIFY(!c.supportsHttpRemoteInput());
        // A feature name without a query of its own is still kept.
        QVERIFY(c.features.contains("someFutureThing"));
        // Every field that takes part in the comparison and is set by this reply must survive
        // toJson, so a new field needs both directions.
        QCOMPARE(ServiceCapabilities::fromJson(c.toJson()), c);
    }

    // Number 1 and "TRUE" in capitals switch a feature on. Text is not trimmed, so " true" with
    // its leading blank does not.
    void convertsFeatureValues() {
        const auto c = ServiceCapabilities::fromJson(jsonObject(J(
            {"features":{"httpControl":1,"httpProgress":"TRUE","httpNowPlayingV2":"yes","httpRemoteInput":null,
                         "":true,"httpCurrentPlaying":[true],"httpAlbumSummaryV1":" true"}})));
        QVERIFY(c.supportsHttpControl());
        QVERIFY(c.supportsHttpProgress());
        QVERIFY(!c.supportsHttpNowPlayingV2());
        // Tells "stored as off" from "not stored": "yes" leaves an entry that reads as false,
        // whereas a null, a list or an empty name leaves no entry at all.
        QVERIFY(c.features.contains("httpNowPlayingV2"));
        QVERIFY(!c.features.contains("httpRemoteInput"));
        QVERIFY(!c.features.contains(""));
        QVERIFY(!c.features.contains("httpCurrentPlaying"));
        QVERIFY(!c.supportsHttpAlbumSummaryV1());
    }

    // An explicit false for httpScanProgress does not win over httpProgress: false with true gives
    // true, and false on its own gives false.
    void scanProgressFallsBackToProgress() {
        QVERIFY(ServiceCapabilities::fromJson(jsonObject(J({"features":{"httpScanProgress":false,"httpProgress":true}})))
                    .supportsHttpScanProgress());
        QVERIFY(!ServiceCapabilities::fromJson(jsonObject(J({"features":{"httpScanProgress":false}})))
                     .supportsHttpScanProgress());
    }

    void readsCode_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("code");
        // -1 is the result when no code can be read, so it can't be confused with a code of 0. A
        // fraction is cut (1.9 gives 1), and a bool is not taken as 1.
        QTest::newRow("absent") << QByteArray("{}") << -1LL;
        QTest::newRow("text") << QByteArray(J({"code":"200"})) << 200LL;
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
        // Folds an optional bool into one int so that a single column covers all three states: -1
        // empty, 0 false, 1 true.
        QTest::addColumn<int>("state");  // -1 absent
        QTest::newRow("text 0") << QByteArray(J({"currentPhoneConnected":"0"})) << 0;
        // Unknown text leaves the state empty instead of false, unlike a feature value. Number 2
        // in the next row counts as true because it isn't zero.
        QTest::newRow("text no") << QByteArray(J({"currentPhoneConnected":"no"})) << -1;
        QTest::newRow("number 2") << QByteArray(J({"currentPhoneConnected":2})) << 1;
        QTest::newRow("TRUE") << QByteArray(J({"currentPhoneConnected":"TRUE"})) << 1;
    }
    void readsCurrentPhoneConnected() {
        QFETCH(QByteArray, json);
        QFETCH(int, state);
        const auto v = ServiceCapabilities::fromJson(jsonObject(json)).currentPhoneConnected;
        QCOMPARE(v ? int(*v) : -1, state);
    }

    // Only an object of name and value pairs is read as features. A list of names switches nothing
    // on, even when it holds a known name.
    void featuresAsListGiveNothing() {
        const auto c = ServiceCapabilities::fromJson(jsonObject(J({"features":["httpControl"]})));
        QVERIFY(c.features.isEmpty());
        QVERIFY(!c.supportsHttpControl() && !c.supportsHttpScanProgress());
    }

    // 404 and 501 count as "the endpoint isn't offered", while 500 does not. An unsupported result
    // carries no capabilities, so callers must test the optional before using it.
    void probeResults() {
        QVERIFY(ServiceCapabilitiesProbeResult::isUnsupportedStatus(404));
        QVERIFY(ServiceCapabilitiesProbeResult::isUnsupportedStatus(501));
        QVERIFY(!ServiceCapabilitiesProbeResult::isUnsupportedStatus(500));
        QVERIFY(!ServiceCapabilitiesProbeResult::unsupported().capabilities);
    }
};

QTEST_GUILESS_MAIN(TestServiceCapabilities)
#include "tst_service_capabilities.moc"
