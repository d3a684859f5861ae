/*
 * Runs the split-screen input switch against a fixture API: one accepted write, checked down to
 * its query, then one refused write.
 */
#include "device_settings_stage.h"
#include <QTest>

using Stage = DeviceSettingsStage;

class TestSplitScreenInputProvider : public QObject {
    Q_OBJECT
private slots:
    void aRefusedSplitScreenWriteShowsTheOpposite() {
        Stage s;
        QVERIFY(s.start());
        ApiTestFixture::await(s.splitScreen->updateInputMethod(true));
        QCOMPARE(s.splitScreen->inputMethodEnabled(), std::optional<bool>(true));
        QCOMPARE(s.api.player.requests("/accessibility/intercept-input").value(0).queryValue("enabled"), QStringLiteral("true"));
        // From here the write is refused, so asking for false must leave true showing.
        s.device.interceptStatus = 0;
        ApiTestFixture::await(s.splitScreen->updateInputMethod(false));
        QCOMPARE(s.splitScreen->inputMethodEnabled(), std::optional<bool>(true));
    }
};

QTEST_GUILESS_MAIN(TestSplitScreenInputProvider)
#include "tst_split_screen_input_provider.moc"
