#include "data/models/device/service_capabilities.h"
#include "features/netease_music/data/netease_music_device_features.h"
#include <QTest>

class TestNeteaseMusicDeviceFeatures : public QObject {
    Q_OBJECT
private slots:
    // Each name reads its own flag of the player's reply and no other.
    void eachNameReadsItsOwnFlag() {
        const QStringList names{NeteaseMusicDeviceFeatures::kSingleCorrelatedResultV2,
                                NeteaseMusicDeviceFeatures::kPlaylistCurrentIndexV1};
        QCOMPARE(names, (QStringList{"neteaseSingleCorrelatedResultV2", "neteasePlaylistCurrentIndexV1"}));
        for (const QString& on : names) {
            ServiceCapabilities c;
            c.features.insert(on, true);
            for (const QString& name : names) QCOMPARE(c.has(name), name == on);
            c.features.insert(on, false);
            QVERIFY(!c.has(on));
        }
    }
};

QTEST_GUILESS_MAIN(TestNeteaseMusicDeviceFeatures)
#include "tst_netease_music_device_features.moc"
