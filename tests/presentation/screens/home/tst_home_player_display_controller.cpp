/*
 * Drives a HomePlayerDisplayController through taps, sheet closings and preview decoding, and
 * checks which requests it sends and which messages it emits. A scripted service object parks each
 * request on a promise that the test answers later, so a case can change the connection, hide Home
 * or move the fake clock while a request is pending. The fixture records the controller's signals
 * with spies. Results that depend on a parked answer arrive through the event loop, so cases wait
 * with the QTRY macros there and use plain compares where the effect must be immediate.
 */
#include "fake_clock.h"
#include "presentation/screens/home/home_player_display_controller.h"
#include "presentation/screens/home/home_screen_services.h"
#include <QCoroFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// An empty feature name gives a successful answer that lists no feature. That differs from
// std::nullopt, which stands for capabilities not known yet: the first sends the playback pill
// straight to the plain page, the second makes it probe.
ServiceCapabilities capabilitiesWith(const QString& feature) {
    ServiceCapabilities c;
    c.code = 200;
    if (!feature.isEmpty()) c.features.insert(feature, true);
    return c;
}

// A player whose display answers the test gives when it chooses.
class ScriptedDisplayServices final : public HomeScreenServices {
public:
    // Readiness and the realtime session are separate switches because plain pages accept either
    // one, while the styles flow insists on readiness.
    bool ready = true;
    bool realtime = false;
    QString address = QStringLiteral("10.0.0.5");
    std::optional<ServiceCapabilities> known;
    // Raised by a test to imitate a reconnect to the same address; bindings captured earlier then
    // stop being current.
    quint64 generation = 1;
    // Pending calls, oldest first, so index 0 is the first request sent. The list sizes double as
    // request counters. QPromise can only be moved, hence the shared pointers, which the suspended
    // coroutine and the list hold together.
    QList<std::shared_ptr<QPromise<std::optional<ServiceCapabilities>>>> probes;
    QList<std::pair<DevicePlayerDisplayMode, std::shared_ptr<QPromise<Outcome<>>>>> pages;
    QList<std::shared_ptr<QPromise<PlayerDisplayResult>>> olderVuPages;

    bool isDeviceReady() const override { return ready; }
    bool isRealtimeConnected() const override { return realtime; }
    std::optional<DisplayTarget> displayTarget() const override {
        if (!ready) return std::nullopt;
        return DisplayTarget{address, QStringLiteral("SN-") + address};
    }
    std::optional<ServiceCapabilities> knownCapabilities() const override { return known; }
    QCoro::Task<std::optional<ServiceCapabilities>> probeCapabilities() override {
        auto promise = std::make_shared<QPromise<std::optional<ServiceCapabilities>>>();
        promise->start();
        // Stored before the coroutine suspends, so that the test can find the promise and answer
        // it. Storing it after the co_await would leave nobody able to complete the call.
        probes << promise;
        co_return co_await promise->future();
    }
    QCoro::Task<Outcome<>> showPlayerDisplay(DevicePlayerDisplayMode mode) override {
        auto promise = std::make_shared<QPromise<Outcome<>>>();
        promise->start();
        pages << std::pair{mode, promise};
        co_return co_await promise->future();
    }
    QCoro::Task<PlayerDisplayResult> showPlayerDisplayResult(DevicePlayerDisplayMode mode) override {
        // Only the VU page may be requested through this call; another mode stops a build with
        // assertions on. That is why the list below stores no mode, unlike `pages`.
        Q_ASSERT(mode == DevicePlayerDisplayMode::vuMeter);
        auto promise = std::make_shared<QPromise<PlayerDisplayResult>>();
        promise->start();
        olderVuPages << promise;
        co_return co_await promise->future();
    }
    // A snapshot of the connection at the time of the call. The caller keeps it and hands it back
    // to isVuBindingCurrent once the sheet closes or an answer comes in.
    std::optional<VuDisplayDeviceBinding> captureVuBinding() const override {
        if (!ready) return std::nullopt;
        return VuDisplayDeviceBinding{address, generation, QStringLiteral("SN-") + address};
    }
    // Address and generation must both still match, and the player must be ready. A binding taken
    // at generation 1 is stale after a reconnect to generation 2, even at the same address. The
    // serial needs no comparison here since it follows from the address.
    bool isVuBindingCurrent(const VuDisplayDeviceBinding& b) const override {
        return ready && b.address == address && b.connectionGeneration == generation;
    }

    template <class T>
    static void answer(const std::shared_ptr<QPromise<T>>& promise, T value) {
        // The result has to go in before finish(): a finished promise ignores further results, and
        // the awaiting coroutine would resume with nothing to read.
        promise->addResult(std::move(value));
        promise->finish();
    }
};

using Toast = std::pair<QString, QString>;

// Member order matters. The controller takes the clock when it is built and the spies take the
// controller, so each must be declared after what it uses. Destruction runs backwards, so the
// services and the clock outlive the controller that points at them.
struct PlayerDisplayFixture {
    FakeClock clock;
    ScriptedDisplayServices services;
    HomePlayerDisplayController controller{clock};
    QSignalSpy toasts{&controller, &HomePlayerDisplayController::toastRequested};
    QSignalSpy snacks{&controller, &HomePlayerDisplayController::snackRequested};
    QSignalSpy playbackSheets{&controller, &HomePlayerDisplayController::playbackStylesRequested};
    QSignalSpy vuSheets{&controller, &HomePlayerDisplayController::vuStylesRequested};
    PlayerDisplayFixture() {
        controller.setServices(&services);
    }
    // Gives a pair of empty strings while no toast has come. QTRY_COMPARE can therefore poll this
    // from the start, where calling last() on an empty spy would be invalid.
    Toast lastToast() const {
        if (toasts.isEmpty()) return {};
        return {toasts.last().at(0).toString(), toasts.last().at(1).toString()};
    }
};
}  // namespace

// Lets this type serve as a test data column in olderVuPageAnswers_data. The macro has to stand
// outside the anonymous namespace, at global scope.
Q_DECLARE_METATYPE(PlayerDisplayResult)

class TestHomePlayerDisplayController : public QObject {
    Q_OBJECT
private slots:
    // A plain page: the toast names the page by its own catalogue entry.
    void aPageIsShownWhenThePlayerCanBeReached_data() {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("realtime");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("argument");
        QTest::newRow("ready, accepted") << true << false << true << "deviceNowDisplaying" << "spectrum";
        QTest::newRow("ready, refused") << true << false << false << "operationFailedRetry" << "";
        QTest::newRow("realtime session only") << false << true << true << "deviceNowDisplaying" << "spectrum";
        // `accepted` has no effect in this row, because no request is sent that could be accepted
        // or refused.
        QTest::newRow("neither") << false << false << true << "deviceNotConnectedError" << "";
    }
    void aPageIsShownWhenThePlayerCanBeReached() {
        QFETCH(bool, ready);
        QFETCH(bool, realtime);
        QFETCH(bool, accepted);
        QFETCH(QString, toast);
        QFETCH(QString, argument);
        PlayerDisplayFixture f;
        f.services.ready = ready;
        f.services.realtime = realtime;
        f.controller.select(QStringLiteral("spectrum"));
        if (ready || realtime) {
            // Compared without waiting: for a plain page the request must already have been sent
            // when select() returns.
            QCOMPARE(f.services.pages.size(), 1);
            QCOMPARE(f.services.pages[0].first, DevicePlayerDisplayMode::spectrum);
            ScriptedDisplayServices::answer(f.services.pages[0].second,
                                            accepted ? Outcome<>() : Outcome<>::failure(OutcomeKind::Refused));
        } else {
            // An unreachable player gets no request at all; the toast is the whole outcome.
            QVERIFY(f.services.pages.isEmpty());
        }
        // The toast follows the coroutine's resumption, which may need the event loop, so this
        // waits instead of comparing at once.
        QTRY_COMPARE(f.toasts.size(), 1);
        QCOMPARE(f.lastToast(), (Toast{toast, argument}));
    }

    // Playback styles: the sheet only where the player has them, else its plain player page.
    void playbackPillOffersStylesOnlyWhereThePlayerHasThem() {
        PlayerDisplayFixture f;
        f.services.known = capabilitiesWith(QStringLiteral("httpPlayerDisplayStylesV1"));
        f.controller.select(QStringLiteral("player"));
        QTRY_COMPARE(f.playbackSheets.size(), 1);
        QVERIFY(f.services.pages.isEmpty());
        // A second tap while the sheet is open opens nothing more.
        f.controller.select(QStringLiteral("player"));
        // Runs whatever the second tap may have queued. Without this the count could still be 1
        // merely because a second sheet had not been opened yet.
        QCoreApplication::processEvents();
        QCOMPARE(f.playbackSheets.size(), 1);
        f.controller.playbackStylesClosed();
        QVERIFY(!f.controller.openingPlaybackStyles());

        // Closing the sheet ended the first flow, so this tap is taken up again. The capabilities
        // are now known but list no styles, which leads to the plain page with no new sheet.
        f.services.known = capabilitiesWith({});
        f.controller.select(QStringLiteral("player"));
        QTRY_COMPARE(f.services.pages.size(), 1);
        QCOMPARE(f.services.pages[0].first, DevicePlayerDisplayMode::player);
        QCOMPARE(f.playbackSheets.size(), 1);
        ScriptedDisplayServices::answer(f.services.pages[0].second, Outcome<>());
        QTRY_COMPARE(f.lastToast(), (Toast{"deviceNowDisplaying", "devicePlaybackScreen"}));
        QVERIFY(!f.controller.openingPlaybackStyles());
    }

    // A realtime session is enough for a plain page such as the spectrum, but not here: the tap
    // ends with the not-connected toast before any probe is sent.
    void playbackStylesNeedAReadyPlayer() {
        PlayerDisplayFixture f;
        f.services.ready = false;
        f.services.realtime = true;
        f.controller.select(QStringLiteral("player"));
        QTRY_COMPARE(f.lastToast(), (Toast{"deviceNotConnectedError", ""}));
        QVERIFY(f.services.probes.isEmpty());
        QVERIFY(!f.controller.openingPlaybackStyles());
    }

    // Capabilities not known yet: probed for at most 3 s.
    void theCapabilityProbeDecidesOrTimesOut_data() {
        QTest::addColumn<int>("outcome");  // 0 styles, 1 failed, 2 silent past 3 s
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("toast");
        QTest::newRow("styles") << 0 << 1 << "";
        QTest::newRow("failed") << 1 << 0 << "playbackDisplayCapabilityFailed";
        QTest::newRow("too slow") << 2 << 0 << "playbackDisplayCapabilityFailed";
    }
    void theCapabilityProbeDecidesOrTimesOut() {
        QFETCH(int, outcome);
        QFETCH(int, sheets);
        QFETCH(QString, toast);
        PlayerDisplayFixture f;
        f.controller.select(QStringLiteral("player"));
        QTRY_COMPARE(f.services.probes.size(), 1);
        if (outcome == 0)
            ScriptedDisplayServices::answer(f.services.probes[0],
                                            std::optional(capabilitiesWith(QStringLiteral("httpPlayerDisplayStylesV1"))));
        else if (outcome == 1)
            ScriptedDisplayServices::answer(f.services.probes[0], std::optional<ServiceCapabilities>());
        else {
            // Stops one millisecond short of the limit, where nothing may be said yet, then steps
            // over it. Together the two steps pin the timeout to the exact millisecond.
            f.clock.advance(HomePlayerDisplayController::kCapabilityProbeTimeoutMs - 1);
            QCoreApplication::processEvents();
            QVERIFY(f.toasts.isEmpty());
            f.clock.advance(1);
        }
        // Two endings are accepted because the flow may still count as open while its sheet is
        // shown. The failing rows end by clearing the flag, the styles row by opening the sheet.
        QTRY_VERIFY(!f.controller.openingPlaybackStyles() || f.playbackSheets.size() == 1);
        QCOMPARE(f.playbackSheets.size(), sheets);
        if (toast.isEmpty()) QVERIFY(f.toasts.isEmpty());
        else QCOMPARE(f.lastToast(), (Toast{toast, ""}));
        QVERIFY(f.services.pages.isEmpty());
        // Completes the promise that the silent case left pending. It comes after the last check,
        // so its effect is not examined here.
        if (outcome == 2) ScriptedDisplayServices::answer(f.services.probes[0], std::optional<ServiceCapabilities>());
    }

    // The user moved on or another player became current during the probe: nothing is said.
    void aProbeThatCameTooLateSaysNothing_data() {
        QTest::addColumn<bool>("otherPlayer");
        QTest::newRow("another page on top") << false;
        QTest::newRow("another player") << true;
    }
    void aProbeThatCameTooLateSaysNothing() {
        QFETCH(bool, otherPlayer);
        PlayerDisplayFixture f;
        f.controller.select(QStringLiteral("player"));
        QTRY_COMPARE(f.services.probes.size(), 1);
        // The new address changes the display target, so it no longer equals the one the probe was
        // started for.
        if (otherPlayer) f.services.address = QStringLiteral("10.0.0.9");
        else f.controller.setHomeOnTop(false);
        // An empty answer is chosen on purpose: in the "failed" row above it produces a toast, so
        // silence here can only come from the changed situation.
        ScriptedDisplayServices::answer(f.services.probes[0], std::optional<ServiceCapabilities>());
        QTRY_VERIFY(!f.controller.openingPlaybackStyles());
        QVERIFY(f.toasts.isEmpty());
        QCOMPARE(f.playbackSheets.size(), 0);
    }

    // The VU pill reports a missing player through the snack signal, not the toast one, and does
    // so before select() returns.
    void vuPillNeedsAPlayer() {
        PlayerDisplayFixture f;
        f.services.ready = false;
        f.controller.select(QStringLiteral("vuMeter"));
        QCOMPARE(f.snacks.size(), 1);
        QCOMPARE(f.snacks.last().at(0).toString(), QString("deviceNotConnectedError"));
        QVERIFY(!f.controller.openingVuStyles());
        QCOMPARE(f.vuSheets.size(), 0);
    }

    // The VU sheet opens once; only a sheet that found no style list leads to the older page.
    void vuSheetFallsBackToTheOlderPageOnlyWhenAsked() {
        PlayerDisplayFixture f;
        // Capabilities are unknown here, yet the sheet opens at once. The second tap falls into
        // the flow already open and must add no sheet.
        f.controller.select(QStringLiteral("vuMeter"));
        f.controller.select(QStringLiteral("vuMeter"));
        QCOMPARE(f.vuSheets.size(), 1);
        f.controller.vuStylesClosed(false);  // swiped away
        QVERIFY(!f.controller.openingVuStyles());
        QVERIFY(f.services.olderVuPages.isEmpty());

        f.controller.select(QStringLiteral("vuMeter"));
        QCOMPARE(f.vuSheets.size(), 2);
        f.controller.vuStylesClosed(true);
        QTRY_COMPARE(f.services.olderVuPages.size(), 1);
        // Asking for the older page keeps the flow open past the sheet's closing; it ends only
        // when that page has been answered.
        QVERIFY(f.controller.openingVuStyles());
        ScriptedDisplayServices::answer(f.services.olderVuPages[0], PlayerDisplayResult::submitted);
        QTRY_COMPARE(f.lastToast(), (Toast{"playbackDisplaySubmitted", ""}));
        QVERIFY(!f.controller.openingVuStyles());
    }

    // Known not to list VU styles: the older page at once, its answer told by result.
    void olderVuPageAnswers_data() {
        QTest::addColumn<PlayerDisplayResult>("result");
        QTest::addColumn<QString>("toast");
        QTest::newRow("submitted") << PlayerDisplayResult::submitted << "playbackDisplaySubmitted";
        QTest::newRow("unsupported") << PlayerDisplayResult::unsupported << "deviceFirmwareTooOldForFeature";
        QTest::newRow("failed") << PlayerDisplayResult::failed << "operationFailedRetry";
    }
    void olderVuPageAnswers() {
        QFETCH(PlayerDisplayResult, result);
        QFETCH(QString, toast);
        PlayerDisplayFixture f;
        // Known capabilities without the VU feature skip the sheet. Leaving `known` unset would
        // open it instead, as in the case above.
        f.services.known = capabilitiesWith({});
        f.controller.select(QStringLiteral("vuMeter"));
        QTRY_COMPARE(f.services.olderVuPages.size(), 1);
        QCOMPARE(f.vuSheets.size(), 0);
        ScriptedDisplayServices::answer(f.services.olderVuPages[0], result);
        QTRY_COMPARE(f.lastToast(), (Toast{toast, ""}));
    }

    void anOlderVuPageAnsweredForAnotherConnectionSaysNothing() {
        PlayerDisplayFixture f;
        f.services.known = capabilitiesWith({});
        f.controller.select(QStringLiteral("vuMeter"));
        QTRY_COMPARE(f.services.olderVuPages.size(), 1);
        // The request was sent under generation 1 and is answered under generation 2. The
        // submitted result would normally give a toast, so its absence shows the stale answer was
        // dropped.
        ++f.services.generation;  // reconnected meanwhile
        ScriptedDisplayServices::answer(f.services.olderVuPages[0], PlayerDisplayResult::submitted);
        QTRY_VERIFY(!f.controller.openingVuStyles());
        QVERIFY(f.toasts.isEmpty());
        // And a sheet closed for a binding that is no longer current sends nothing.
        f.services.known = capabilitiesWith(QStringLiteral("httpVuDisplayStylesV1"));
        f.controller.select(QStringLiteral("vuMeter"));
        // The sheet was opened under generation 2 and is closed under 3. It asks for the older
        // page, but the request count below must stay at 1, the one from the first half.
        ++f.services.generation;
        f.controller.vuStylesClosed(true);
        QCoreApplication::processEvents();
        QCOMPARE(f.services.olderVuPages.size(), 1);
        QVERIFY(!f.controller.openingVuStyles());
    }

    // The warm-up must decode at the width the VU sheet asks for, or the sheet misses the cache.
    void previewsDecodeAtTheSheetsTileWidth_data() {
        // The rows fit one rule: cap the width at 640, take off 50, halve, keep at least 1,
        // multiply by the ratio, round up and cap at 528. For 401 at 1.5 that is 351 / 2 = 175.5,
        // then 263.25, so 264. For 1180 at 2 it is 295 * 2 = 590, cut to 528. For 30 at 3 the tile
        // would be negative, so 1 * 3 = 3.
        QTest::addColumn<double>("screenWidth");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("expected");
        QTest::newRow("narrow") << 420.0 << 1.0 << 185;
        QTest::newRow("narrow hi-dpi") << 420.0 << 2.0 << 370;
        QTest::newRow("fractional") << 401.0 << 1.5 << 264;
        QTest::newRow("wide is capped at 640") << 1180.0 << 1.0 << 295;
        QTest::newRow("wide hi-dpi is capped at 528") << 1180.0 << 2.0 << 528;
        QTest::newRow("tiny screen") << 30.0 << 3.0 << 3;
        QTest::newRow("no screen yet") << 0.0 << 1.0 << 1;
    }
    void previewsDecodeAtTheSheetsTileWidth() {
        QFETCH(double, screenWidth);
        QFETCH(double, ratio);
        QFETCH(int, expected);
        QCOMPARE(HomePlayerDisplayController::previewDecodeWidth(screenWidth, ratio), expected);
    }

    // Each picture is decoded in turn; hiding Home or opening the VU sheet cuts the run
    // short without marking it done, and the next trigger starts from the first picture.
    void theWarmUpVisitsEveryPreviewUnlessCutShort_data() {
        QTest::addColumn<QString>("cut");
        QTest::newRow("runs through") << QString();
        QTest::newRow("home hidden") << QStringLiteral("hidden");
        QTest::newRow("VU sheet opened") << QStringLiteral("vu");
    }
    void theWarmUpVisitsEveryPreviewUnlessCutShort() {
        QFETCH(QString, cut);
        PlayerDisplayFixture f;
        int loads = 0;
        // Counts listings, not decodes. The count must still be 1 at the end, so a run that was
        // cut short and restarted has to reuse the list it already loaded.
        f.controller.setVuStyleLoader([&loads](QString*) {
            ++loads;
            return std::optional{QList<VuDisplayStyle>{{QStringLiteral("a"), 1, QStringLiteral("vu/a.png")},
                                                       {QStringLiteral("b"), 2, QStringLiteral("vu/b.png")},
                                                       {QStringLiteral("c"), 3, QStringLiteral("vu/c.png")}}};
        });
        f.services.known = capabilitiesWith(QStringLiteral("httpVuDisplayStylesV1"));
        f.controller.warmVuPreviews();
        QVERIFY(f.controller.isWarmingVuPreviews());
        QCOMPARE(f.controller.warmingPreviewSource(), QStringLiteral("qrc:/vu/a.png"));
        // Reporting the current picture as decoded is what moves the run on to the next one, here
        // from a to b.
        f.controller.vuPreviewDecoded(QStringLiteral("qrc:/vu/a.png"), true, {});
        f.controller.warmVuPreviews();  // a second trigger while running changes nothing
        QCOMPARE(f.controller.warmingPreviewSource(), QStringLiteral("qrc:/vu/b.png"));
        if (cut == QStringLiteral("hidden")) f.controller.setHomeVisible(false);
        if (cut == QStringLiteral("vu")) f.controller.select(QStringLiteral("vuMeter"));
        if (!cut.isEmpty()) {
            QVERIFY(!f.controller.isWarmingVuPreviews());
            QVERIFY(!f.controller.vuPreviewsWarmed());
            QVERIFY(f.controller.warmingPreviewSource().isEmpty());
            // The decoder may still deliver the picture that was in flight at the cut. That answer
            // must not revive the run.
            f.controller.vuPreviewDecoded(QStringLiteral("qrc:/vu/b.png"), true, {});  // late answer
            QVERIFY(!f.controller.isWarmingVuPreviews());
            f.controller.warmVuPreviews();  // still hidden or still in the sheet
            QVERIFY(!f.controller.isWarmingVuPreviews());
            if (cut == QStringLiteral("hidden")) {
                f.controller.setHomeVisible(true);
                f.controller.warmVuPreviews();
            } else {
                // No warmVuPreviews() call follows here, unlike in the hidden branch: closing the
                // sheet has to restart the run by itself.
                f.controller.vuStylesClosed(false);  // the flow's end resumes it
            }
            QCOMPARE(f.controller.warmingPreviewSource(), QStringLiteral("qrc:/vu/a.png"));
            // Brings the restarted run to b, the point where the uncut row already stands, so the
            // steps below serve all three rows.
            f.controller.vuPreviewDecoded(QStringLiteral("qrc:/vu/a.png"), true, {});
        }
        f.controller.vuPreviewDecoded(QStringLiteral("qrc:/vu/b.png"), true, {});
        QVERIFY(f.controller.isWarmingVuPreviews());
        f.controller.vuPreviewDecoded(QStringLiteral("qrc:/vu/c.png"), true, {});
        QVERIFY(!f.controller.isWarmingVuPreviews());
        QVERIFY(f.controller.vuPreviewsWarmed());
        // A completed warm-up is not repeated: this trigger starts no decoding and lists nothing
        // again.
        f.controller.warmVuPreviews();
        QVERIFY(!f.controller.isWarmingVuPreviews());
        QCOMPARE(loads, 1);
    }

    // A broken picture is logged and skipped; a failed listing is logged, not cached and
    // leaves the warm-up undone, so the next trigger lists again.
    void warmUpFailuresAreLoggedAndRetried() {
        PlayerDisplayFixture f;
        int loads = 0;
        f.controller.setVuStyleLoader([&loads](QString* error) -> std::optional<QList<VuDisplayStyle>> {
            // The first listing fails with a message, later ones succeed. `loads` therefore tells
            // whether a failure was wrongly kept or a good list fetched twice.
            if (++loads == 1) {
                *error = QStringLiteral("Duplicate VU style asset: a");
                return std::nullopt;
            }
            return QList<VuDisplayStyle>{{QStringLiteral("a"), 1, QStringLiteral("vu/a.png")},
                                         {QStringLiteral("b"), 2, QStringLiteral("vu/b.png")}};
        });
        // Must be set before the call that logs. Besides silencing the warning, it fails the test
        // if exactly this message never appears.
        QTest::ignoreMessage(QtWarningMsg, "[HomeScreen] VU预览列表预加载失败: Duplicate VU style asset: a");
        f.controller.warmVuPreviews();
        QVERIFY(!f.controller.isWarmingVuPreviews());
        QVERIFY(!f.controller.vuPreviewsWarmed());
        f.controller.warmVuPreviews();
        QCOMPARE(loads, 2);
        QTest::ignoreMessage(QtWarningMsg, "[HomeScreen] VU预览预加载失败: Unsupported image format");
        f.controller.vuPreviewDecoded(QStringLiteral("qrc:/vu/a.png"), false, QStringLiteral("Unsupported image format"));
        QCOMPARE(f.controller.warmingPreviewSource(), QStringLiteral("qrc:/vu/b.png"));
        f.controller.vuPreviewDecoded(QStringLiteral("qrc:/vu/b.png"), true, {});
        // The run counts as done although a failed, but the list of warmed sources holds only b,
        // the picture that really was decoded.
        QVERIFY(f.controller.vuPreviewsWarmed());
        QCOMPARE(f.controller.warmedPreviewSources(), QStringList{QStringLiteral("qrc:/vu/b.png")});
        QString error;
        // Served from the list loaded by the second trigger, so `loads` stays at 2.
        QVERIFY(f.controller.loadVuPreviewAssets(&error));
        QCOMPARE(loads, 2);
    }
};

// A core application without a GUI is enough: the controller hands out picture sources as strings
// and is told the decoding result, so nothing is drawn here.
QTEST_GUILESS_MAIN(TestHomePlayerDisplayController)
#include "tst_home_player_display_controller.moc"
