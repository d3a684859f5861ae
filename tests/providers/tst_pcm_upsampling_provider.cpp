/*
 * Drives the upsampling settings of a DeviceSettingsStage against its fake device. A record
 * holding a value the provider does not know makes the settings unavailable and blocks changes. A
 * valid record opens them, and a change is then judged by the record the player answers with.
 */
#include "device_settings_stage.h"
#include <QTest>

using Stage = DeviceSettingsStage;

class TestPcmUpsamplingProvider : public QObject {
    Q_OBJECT
private slots:
    void upsamplingTakesOnlyKnownValues() {
        Stage s;
        QVERIFY(s.start());
        // Factor 3 alone spoils this record: below, changing only the factor to 2 makes the same
        // refresh succeed.
        s.device.upsampling = {{"mode", "pcm"}, {"factor", 3}, {"algorithm", "kaiser"}};
        QCOMPARE(ApiTestFixture::await(s.upsampling->refresh()), false);
        QCOMPARE(s.upsampling->available(), std::optional<bool>(false));
        // Unavailable: a change is not sent.
        QCOMPARE(ApiTestFixture::await(s.upsampling->setOption("factor", "2")), false);
        QCOMPARE(s.api.player.requests("/settings/audio/upsampling").size(), 1);

        s.device.upsampling["factor"] = 2;
        QVERIFY(ApiTestFixture::await(s.upsampling->refresh()));
        QVERIFY(ApiTestFixture::await(s.upsampling->setOption("factor", "8")));
        // The factor goes out as the text "8" but is held as the number 8 in the settings.
        QCOMPARE(s.api.player.requests("/settings/audio/upsampling").last().body, QByteArray(R"({"key":"factor","value":"8"})"));
        QCOMPARE(s.upsampling->settings()->factor, 8);
        // An answer that is no valid record: false, and the settings are read again.
        s.api.player.clearLog();
        QCOMPARE(ApiTestFixture::await(s.upsampling->setOption("mode", "wide")), false);
        QTRY_COMPARE(s.api.player.requests("/settings/audio/upsampling").size(), 2);
        QCOMPARE(s.api.player.requests("/settings/audio/upsampling").last().method, QByteArray("GET"));
        QVERIFY(!s.upsampling->isSaving());
    }
};

QTEST_GUILESS_MAIN(TestPcmUpsamplingProvider)
#include "tst_pcm_upsampling_provider.moc"
