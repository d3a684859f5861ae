#include "kugou_shell_stage.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

// Kugou's row in Discover over the real root: its note is the text the open
// platform serves for the entry, asked with the player's device id.
class TestScreenKugouDiscover : public QObject {
    Q_OBJECT

    struct Stage : KugouShellStage {
        bool start() {
            if (!platform.start()) return false;
            platform.answerData("/config/entry_content", QJsonObject{{"content", QStringLiteral(" 新人领7天VIP ")}});
            return startKugou(QStringLiteral("SN-KD"), QStringLiteral("酷狗HIFI"));
        }
        // The service's own badge drawn on the row (Discover's plain tag stays hidden).
        QString badgeText() const {
            QQuickItem* plain = item(QStringLiteral("discoverAppBadge-酷狗HIFI"));
            QQuickItem* label = item(QStringLiteral("kugou-entry-badge-text"));
            if ((plain && plain->isVisible()) || !label || !label->isVisible()) return {};
            return label->property("text").toString();
        }
    };

private slots:
    void rowShowsThePlatformsEntryText() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.waitAndClick("bottom-chrome-tab-1"));
        QVERIFY(s.waitAndClick("discoverTab0"));
        QVERIFY(s.waitFor(QStringLiteral("discoverApp-酷狗HIFI")));
        QTRY_COMPARE_WITH_TIMEOUT(s.badgeText(), QStringLiteral("新人领7天VIP"), 10'000);
        QCOMPARE(s.platform.faults, QStringList());
        const QList<QJsonObject> sent = s.platform.bodies("/config/entry_content");
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().value("device_id").toString(), QStringLiteral("dev-kg-1"));
        QCOMPARE(sent.first().value("client_ip").toString(), QStringLiteral("127.0.0.1"));
        QVERIFY(!sent.first().contains("token"));
        QVERIFY(!s.shot("kugou_discover_entry_1180x820").isEmpty());
        QVERIFY(s.item("kugou-entry-badge")->width() <= 120);
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QTRY_COMPARE_WITH_TIMEOUT(s.badgeText(), QStringLiteral("新人领7天VIP"), 10'000);
        QVERIFY(!s.shot("kugou_discover_entry_420x860").isEmpty());
    }
};

QTEST_MAIN(TestScreenKugouDiscover)
#include "tst_screen_kugou_discover.moc"
