/*
 * Drives a HardwareVolumeProvider with volume-key calls and checks what leaves it on two sides:
 * raw volumes sent to a scripted player, and enabled/ready pairs sent over the method channel to a
 * recording key bridge. A fixture reports a volume and a limit first, then builds the provider, so
 * the first pair already reflects that state. Time moves only when a test advances the fake clock,
 * which lets the hint gap and the 5 s wait be checked at exact moments.
 */
#include "domain/device/hardware_volume_policy.h"
#include "fake_clock.h"
#include "platform/method_channel.h"
#include "providers/hardware_volume_inputs.h"
#include "providers/hardware_volume_provider.h"
#include <QCoroFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// The player as the test sets it; every send is recorded as raw.
class ScriptedInputs final : public HardwareVolumeInputs {
public:
    bool usable = true;
    bool adjustable = true;
    DeviceAudioState state;
    QList<double> sent;
    QList<std::shared_ptr<QPromise<bool>>> reads;
    ScriptedInputs() {
        state.currentAudioOutput = QStringLiteral("rca");
        state.canAdjustVolume = true;
    }
    bool deviceUsable() const override { return usable; }
    DeviceAudioState audio() const override { return state; }
    bool canAdjust() const override { return adjustable; }
    // Behaves like a player that applies a volume at once: the new value is stored and signalled,
    // so a following key steps from it.
    void setRawVolume(double raw) override {
        sent << raw;
        state.currentVolume = QString::number(raw);
        emit changed();
    }
    // Each call parks a started promise in reads and suspends. The test ends the read by adding a
    // result and finishing that promise, so an audio read can stay open as long as a case needs.
    QCoro::Task<bool> requestAudioStatus() override {
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        reads << promise;
        co_return co_await promise->future();
    }
    void report(const QString& volume, const QString& limit) {
        // Empty text becomes nullopt, which is how a test puts the player in the state where its
        // volume is not known yet.
        state.currentVolume = volume.isEmpty() ? std::nullopt : std::optional<QString>(volume);
        state.maxVolumeLimit = limit;
        emit changed();
    }
};

// The key bridge's side of the channel: what the app told it, in order.
struct FakeKeyBridge {
    MethodChannel channel{QString::fromLatin1(HardwareVolumeProvider::kChannel)};
    QList<QVariantMap> handling;
    FakeKeyBridge() {
        channel.setHandler([this](const QString& method, const QVariant& args) {
            // Other methods also get a success reply but leave no trace, so handling holds nothing
            // but enabled/ready pairs.
            if (method == u"setHardwareVolumeHandling") handling << args.toMap();
            return MethodResult::success();
        });
    }
    static QVariantMap pair(bool enabled, bool ready) { return {{"enabled", enabled}, {"adjustmentReady", ready}}; }
};

QVariantMap key(const QString& direction, std::optional<bool> readyAtDispatch) {
    QVariantMap m{{"direction", direction}};
    // With nullopt the entry is left out instead of being written as false: a missing flag lets
    // the present readiness decide, while false drops the key.
    if (readyAtDispatch) m.insert("adjustmentReadyAtDispatch", *readyAtDispatch);
    return m;
}
}  // namespace

class TestHardwareVolumeProvider : public QObject {
    Q_OBJECT

    struct Fixture {
        FakeClock clock;
        ScriptedInputs inputs;
        FakeKeyBridge bridge;
        // Declared last so that it is destroyed first: the provider still sends a hand-back pair
        // on its way out and needs the channel alive for it.
        std::unique_ptr<HardwareVolumeProvider> keys;
        Fixture(const QString& volume, const QString& limit) {
            inputs.report(volume, limit);
            keys = std::make_unique<HardwareVolumeProvider>(inputs, bridge.channel, clock);
        }
    };

private slots:
    void keySteps_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QList<double>>("sent");
        QTest::newRow("raw 30, limit 0: up is 31 (-33 dB)") << "30" << "0" << "up" << QList<double>{31};
        QTest::newRow("raw 30, limit 0: down") << "30" << "0" << "down" << QList<double>{29};
        QTest::newRow("at full scale") << "64" << "0" << "up" << QList<double>{};
        QTest::newRow("at silence") << "0" << "0" << "down" << QList<double>{};
        QTest::newRow("raw 60 over a -10 limit: up") << "60" << "-10" << "up" << QList<double>{};
        // A limit of -10 dB is raw 54 on the 64-step scale. From 60 the step down starts at that
        // limit, not at 60, so it lands on 53 rather than 59.
        QTest::newRow("raw 60 over a -10 limit: down to 53") << "60" << "-10" << "down" << QList<double>{53};
    }
    void keySteps() {
        QFETCH(QString, volume);
        QFETCH(QString, limit);
        QFETCH(QString, direction);
        Fixture f(volume, limit);
        QCOMPARE(f.bridge.handling.last(), FakeKeyBridge::pair(true, true));
        f.keys->handlePlatformCall("onHardwareVolumeChanged", key(direction, true));
        QTEST(f.inputs.sent, "sent");
    }

    void aKeyNotReadyAtDispatchIsDroppedWithAHint() {
        Fixture f("30", "0");
        QSignalSpy hints(f.keys.get(), &HardwareVolumeProvider::loadingFeedbackRequested);
        f.keys->handlePlatformCall("onHardwareVolumeChanged", key("up", false));
        QVERIFY(f.inputs.sent.isEmpty());
        QCOMPARE(hints.size(), 1);
        // 1500 ms after the first hint is inside the gap. The next 600 ms make 2100 ms since that
        // hint, which also shows that the silent key in between did not restart the gap.
        f.clock.advance(1500);
        f.keys->handlePlatformCall("onHardwareVolumeChanged", key("up", false));
        QCOMPARE(hints.size(), 1);  // at most one hint per 2 s
        f.clock.advance(600);
        f.keys->handlePlatformCall("onHardwareVolumeChanged", key("up", false));
        QCOMPARE(hints.size(), 2);
        // Without the dispatch flag, the readiness now decides.
        f.keys->handlePlatformCall("onHardwareVolumeChanged", key("up", std::nullopt));
        QCOMPARE(f.inputs.sent, QList<double>{31});
    }

    void unknownVolumeHandsTheKeysBackAfter5s() {
        Fixture f("", "0");
        // The keys are taken at once although no volume is known; only the ready half is false
        // while the provider waits.
        QCOMPARE(f.bridge.handling, (QList<QVariantMap>{FakeKeyBridge::pair(true, false)}));
        f.clock.advance(4999);
        QCOMPARE(f.bridge.handling.size(), 1);
        f.clock.advance(1);
        QCOMPARE(f.bridge.handling.last(), FakeKeyBridge::pair(false, false));
        // The volume arrives: taken again, and ready.
        f.inputs.report("20", "0");
        QCOMPARE(f.bridge.handling.last(), FakeKeyBridge::pair(true, true));
    }

    void theBackgroundGivesTheKeysBackAtOnce() {
        Fixture f("30", "0");
        f.keys->setAppResumed(false);
        QCOMPARE(f.bridge.handling.last(), FakeKeyBridge::pair(false, false));
        // The key was ready at dispatch, yet it is still dropped, because being in the background
        // outweighs the flag.
        f.keys->handlePlatformCall("onHardwareVolumeChanged", key("up", true));
        QVERIFY(f.inputs.sent.isEmpty());
        f.keys->setAppResumed(true);
        QCOMPARE(f.bridge.handling.last(), FakeKeyBridge::pair(true, true));
        const int sends = int(f.bridge.handling.size());
        f.keys.reset();  // leaving hands them back once
        QCOMPARE(f.bridge.handling.size(), sends + 1);
        QCOMPARE(f.bridge.handling.last(), FakeKeyBridge::pair(false, false));
    }

    void aFailedReadHandsTheKeysBack() {
        Fixture f("", "0");
        f.keys->handlePlatformCall("onHardwareVolumeChanged", key("up", std::nullopt));
        // A key pressed while the volume is unknown starts one audio read instead of sending a
        // guess.
        QCOMPARE(f.inputs.reads.size(), 1);
        f.inputs.reads[0]->addResult(false);
        f.inputs.reads[0]->finish();
        // The clock has not moved, so this pair comes from the failed read and not from the 5 s
        // wait. The retry lets the event loop resume the awaiting coroutine.
        QTRY_COMPARE(f.bridge.handling.last(), FakeKeyBridge::pair(false, false));
    }
};

QTEST_GUILESS_MAIN(TestHardwareVolumeProvider)
#include "tst_hardware_volume_provider.moc"
