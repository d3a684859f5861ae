/*
 * Checks the on/off setting for gradual volume sliding: what a stored value loads as, and how a
 * change reaches the file and a later provider. The setting is on by default, so false is the
 * value that proves something was really stored or read.
 */
#include "platform/preferences_plugin.h"
#include "providers/volume_slider_settings_provider.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestVolumeSliderSettingsProvider : public QObject {
    Q_OBJECT
private slots:
    void loadsStoredSetting_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("gradual");
        QTest::newRow("absent is on") << QVariant() << true;
        QTest::newRow("stored false") << QVariant(false) << false;
        // The integer 0 is not converted to false; the setting stays on, as if nothing were
        // stored.
        QTest::newRow("damaged value keeps the current") << QVariant(qint64(0)) << true;
    }
    void loadsStoredSetting() {
        QFETCH(QVariant, stored);
        QFETCH(bool, gradual);
        PreferencesPlugin store;
        if (stored.isValid()) store.setValue("enable_gradual_volume_slider_control", stored);
        VolumeSliderSettingsProvider provider(store);
        QSignalSpy changed(&provider, &VolumeSliderSettingsProvider::enableGradualVolumeSlidingChanged);
        provider.loadSettings();
        QCOMPARE(provider.enableGradualVolumeSliding(), gradual);
        // Holds for all three rows: a load signals once even when the value is absent or damaged.
        QCOMPARE(changed.count(), 1);
    }

    void changeSurvivesARestart() {
        QTemporaryDir dir;
        {
            // This store ends with the block, before the same path is opened again, so the second
            // one starts from the file.
            PreferencesPlugin store(dir.filePath("p.json"));
            VolumeSliderSettingsProvider provider(store);
            QSignalSpy changed(&provider, &VolumeSliderSettingsProvider::enableGradualVolumeSlidingChanged);
            provider.setEnableGradualVolumeSliding(true);  // unchanged: nothing happens
            QCOMPARE(changed.count(), 0);
            QVERIFY(!store.contains("enable_gradual_volume_slider_control"));
            provider.setEnableGradualVolumeSliding(false);
            QCOMPARE(changed.count(), 1);
        }
        PreferencesPlugin store(dir.filePath("p.json"));
        QCOMPARE(store.value("enable_gradual_volume_slider_control"), QVariant(false));
        VolumeSliderSettingsProvider provider(store);
        provider.loadSettings();
        // A new provider starts with the setting on, so off here proves that loadSettings took the
        // stored value.
        QVERIFY(!provider.enableGradualVolumeSliding());
    }
};

QTEST_GUILESS_MAIN(TestVolumeSliderSettingsProvider)
#include "tst_volume_slider_settings_provider.moc"
