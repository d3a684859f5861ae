/*
 * Checks the decisions taken from a capabilities probe, which pairs a status with an optional set
 * of declared features. Some answers follow from the status alone, others need an available status
 * together with a feature key. The legacy decision is tested both as a direct call and as a
 * coroutine that may be given a newer probe to wait for. A separate table covers when a running
 * delete batch may go on, which depends on the device serial and on availability.
 */
#include "domain/device/service_capabilities_policy.h"
#include <QCoroTask>
#include <QTest>

using Status = ServiceCapabilitiesProbeStatus;
using Policy = ServiceCapabilitiesPolicy;

namespace {
// An empty list still gives a capabilities object, just one without features, which is not the
// same as having no capabilities.
ServiceCapabilities withFeatures(std::initializer_list<const char*> keys) {
    ServiceCapabilities c;
    for (const char* k : keys) c.features.insert(QString::fromLatin1(k), true);
    return c;
}
// "-": no capabilities; otherwise the features declared true.
std::optional<ServiceCapabilities> capabilitiesFrom(const QString& spec) {
    if (spec == u"-") return std::nullopt;
    ServiceCapabilities c;
    // Skipping empty parts matters for "": a plain split would return one empty string and insert
    // it as a feature key.
    for (const QString& k : spec.split(u',', Qt::SkipEmptyParts)) c.features.insert(k, true);
    return c;
}
// Taking the result by value keeps it in the coroutine's own frame, so it doesn't refer to a
// caller's temporary.
QCoro::Task<ServiceCapabilitiesProbeResult> settledProbe(ServiceCapabilitiesProbeResult r) { co_return r; }
}  // namespace

class TestServiceCapabilitiesPolicy : public QObject {
    Q_OBJECT
private slots:
    void legacySplitTrackDirectPlay_data() {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("features");
        QTest::addColumn<bool>("legacy");
        // Capabilities are present but lack the key, so the old way is chosen.
        QTest::newRow("available without now-playing v2") << Status::available << "" << true;
        QTest::newRow("available with now-playing v2") << Status::available << "httpNowPlayingV2" << false;
        // Without capabilities the missing key can't be established, so an available status alone
        // is not enough for legacy.
        QTest::newRow("available, no capabilities") << Status::available << "-" << false;
        // Here the status decides by itself; the next row shows that even a declared v2 key
        // doesn't change it.
        QTest::newRow("unsupported, no capabilities") << Status::unsupported << "-" << true;
        QTest::newRow("unsupported whatever the capabilities") << Status::unsupported << "httpNowPlayingV2" << true;
        // A failed probe gives false although the same empty feature set gives true when
        // available.
        QTest::newRow("failed") << Status::failed << "" << false;
    }
    void legacySplitTrackDirectPlay() {
        QFETCH(Status, status);
        QFETCH(QString, features);
        QFETCH(bool, legacy);
        QCOMPARE(Policy::shouldUseLegacySplitTrackDirectPlay(capabilitiesFrom(features), status), legacy);
        // With no pending probe given, the coroutine must agree with the direct call above.
        const ServiceCapabilitiesProbeResult result{status, capabilitiesFrom(features)};
        QCOMPARE(QCoro::waitFor(Policy::resolveLegacySplitTrackDirectPlay(result)), legacy);
    }

    void pendingProbeReplacesResult() {
        const auto unsupported = ServiceCapabilitiesProbeResult::unsupported();
        // The unsupported result would give true on its own, so false shows that the answer came
        // from the pending probe.
        QVERIFY(!QCoro::waitFor(
            Policy::resolveLegacySplitTrackDirectPlay(unsupported, settledProbe(ServiceCapabilitiesProbeResult::failed()))));
        // The same check with two available results: an empty feature set means legacy, and the
        // newer one that declares v2 turns it off.
        const auto legacyDevice = ServiceCapabilitiesProbeResult::available(withFeatures({}));
        QVERIFY(!QCoro::waitFor(Policy::resolveLegacySplitTrackDirectPlay(
            legacyDevice, settledProbe(ServiceCapabilitiesProbeResult::available(withFeatures({"httpNowPlayingV2"}))))));
    }

    void featureGatedAnswers_data() {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("features");
        QTest::addColumn<bool>("transientArtLyrics");
        QTest::addColumn<bool>("physicalDelete");
        QTest::newRow("both declared") << Status::available
                                       << "httpPlayerDisplayTransientArtLyricsV1,httpLocalLibraryDeleteFileV1" << true << true;
        // The two answers are independent: one key switches on one of them.
        QTest::newRow("only delete") << Status::available << "httpLocalLibraryDeleteFileV1" << false << true;
        QTest::newRow("none declared") << Status::available << "" << false << false;
        QTest::newRow("available, no capabilities") << Status::available << "-" << false << false;
        // Both keys are declared, but features count only under an available status.
        QTest::newRow("unsupported with stale capabilities")
            << Status::unsupported << "httpPlayerDisplayTransientArtLyricsV1,httpLocalLibraryDeleteFileV1" << false << false;
        QTest::newRow("failed") << Status::failed << "httpLocalLibraryDeleteFileV1" << false << false;
    }
    void featureGatedAnswers() {
        QFETCH(Status, status);
        QFETCH(QString, features);
        QFETCH(bool, transientArtLyrics);
        QFETCH(bool, physicalDelete);
        // One result feeds both questions, so each row fixes the pair of answers for a single
        // probe.
        const ServiceCapabilitiesProbeResult result{status, capabilitiesFrom(features)};
        QCOMPARE(Policy::supportsDeviceSideTransientArtLyrics(result), transientArtLyrics);
        QCOMPARE(Policy::shouldOfferPhysicalLocalLibraryDelete(result), physicalDelete);
    }

    void deleteBatchContinues_data() {
        QTest::addColumn<QString>("current");  // "-": no current device
        QTest::addColumn<QString>("batch");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("continues");
        QTest::newRow("same device, available") << "SN1" << "SN1" << true << true;
        QTest::newRow("same device, unavailable") << "SN1" << "SN1" << false << false;
        QTest::newRow("other device") << "SN2" << "SN1" << true << false;
        // The serial comparison is exact here, so case is significant.
        QTest::newRow("letter case differs") << "sn1" << "SN1" << true << false;
        QTest::newRow("no current device") << "-" << "SN1" << true << false;
        // Two empty serials are equal as text but don't identify a device, so the batch stops.
        QTest::newRow("both serials empty") << "" << "" << true << false;
    }
    void deleteBatchContinues() {
        QFETCH(QString, current);
        QFETCH(QString, batch);
        QFETCH(bool, available);
        QFETCH(bool, continues);
        // Keeps "no device" apart from "device with an empty serial": "-" becomes null and ""
        // stays an empty string.
        const std::optional<QString> sn = current == u"-" ? std::nullopt : std::optional(current);
        QCOMPARE(Policy::canContinueLocalLibraryDeleteBatch(sn, batch, available), continues);
    }

    void statusText() {
        // Pins the exact text, type name included, so renaming an enumerator's text shows up here.
        QCOMPARE(textOf(Status::unsupported), QStringLiteral("ServiceCapabilitiesProbeStatus.unsupported"));
        QCOMPARE(textOf(Status::available), QStringLiteral("ServiceCapabilitiesProbeStatus.available"));
    }
};

QTEST_GUILESS_MAIN(TestServiceCapabilitiesPolicy)
#include "tst_service_capabilities_policy.moc"
