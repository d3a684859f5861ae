/*
 * Tests the screensaver page's card grid and the delayed sending of a chosen style. A tap moves
 * the highlight at once, but the command leaves only after 250 ms without another tap, or when the
 * page is left. That wait runs on the stage's fake clock, so tests step it by exact amounts, while
 * the command itself travels through the real event loop and is awaited with QTRY. The fake
 * player's command log shows what was really sent.
 */
#include "presentation/screens/device/screensaver_settings_controller.h"
#include "settings_page_stage.h"
#include <QQuickItem>
#include <QTest>

namespace {
const QString kScreensaverPage = QStringLiteral("qrc:/Vessany/presentation/screens/device/ScreensaverSettingsScreen.qml");

// The player uses the retro clock (style 7).
struct ScreensaverStage : SettingsPageStage {
    // Points at the controller the base stage made; null until open() has started the page.
    ScreensaverSettingsController* saver = nullptr;
    bool open(QSize size, const QString& language = QStringLiteral("en")) {
        // Set before start(), so the first device info the page sees already has style 7.
        device.info.data.display.screenSaverStyle = 7;
        if (!start(kScreensaverPage, size, language)) return false;
        saver = qobject_cast<ScreensaverSettingsController*>(controller);
        saver->start();
        // Forgets the requests made while opening, so sentStyles() reports only what a test's own
        // taps caused.
        api.player.clearLog();
        return saver->highlighted() == std::optional<int>(7) &&
               QTest::qWaitFor([&] { return item("screensaver-spatial_lyric") != nullptr; }, 5000);
    }
    bool tap(const QString& id) { return click("screensaver-" + id); }
    QList<int> sentStyles() const {
        QList<int> styles;
        // Other commands in the log are passed over. The order of sending is kept, so a test can
        // compare the whole list.
        for (const QJsonObject& c : commands())
            if (c.value("operate").toString() == u"changeScreenSaverStyle") styles << c.value("changeScreenSaverStyle").toInt();
        return styles;
    }
};
}  // namespace

class TestScreenScreensaverSettings : public QObject {
    Q_OBJECT

private slots:
    void gridFollowsTheTableNotTheNumbers() {
        QList<int> styles;
        for (const auto& o : ScreensaverSettingsController::options()) styles << o.style;
        // Position and style number differ: the second card is style 7, and style 1 comes third.
        // Code that took a card's index for its style would send the wrong one.
        QCOMPARE(styles, (QList<int>{0, 7, 1, 2, 3, 4, 5, 6}));
    }

    void screens_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void screens() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        ScreensaverStage s;
        QVERIFY(s.open(size, language));
        // The retro clock, style 7, is the second card: beside the digital clock, after it in reading order.
        QTRY_VERIFY(s.item("screensaver-digital_clock") && s.item("screensaver-warm_glow"));
        const auto at = [&](const char* id) { return s.item(QStringLiteral("screensaver-") + id)->mapToScene(QPointF(0, 0)); };
        // Tops less than a pixel apart count as the same row. The second card must lie to the
        // right in English and must not in the other languages, which covers the mirrored layout.
        // Positions are read anew on each try while the layout settles.
        QTRY_VERIFY2(qAbs(at("warm_glow").y() - at("digital_clock").y()) < 1 &&
                         (at("warm_glow").x() > at("digital_clock").x()) == (language == u"en"),
                     qPrintable(QStringLiteral("%1,%2 %3,%4").arg(at("digital_clock").x()).arg(at("digital_clock").y())
                                    .arg(at("warm_glow").x()).arg(at("warm_glow").y())));
        QTRY_VERIFY(s.item("screensaver-warm_glow")->property("inUse").toBool());
        QVERIFY(!s.item("screensaver-digital_clock")->property("inUse").toBool());
        QVERIFY(!s.shot("screensaver_settings_" + suffix).isEmpty());
    }

    // Three taps within 250 ms: one POST, the last style.
    void burstSendsTheLastTap() {
        ScreensaverStage s;
        QVERIFY(s.open(QSize(420, 860)));
        QVERIFY(s.tap("spectrum"));
        s.api.clock.advance(100);
        QVERIFY(s.tap("vu_meter"));
        s.api.clock.advance(100);
        QVERIFY(s.tap("vinyl"));
        // The highlight already follows the last tap although nothing has been sent.
        QCOMPARE(s.saver->highlighted(), std::optional<int>(3));
        // The taps fall at 0, 100 and 200 ms, so this step ends at 449. The first tap's own 250 ms
        // are long over by then, and an empty list proves that each tap starts the wait again. One
        // more millisecond reaches 450 and sends style 3.
        s.api.clock.advance(249);
        QCoreApplication::processEvents();
        QVERIFY(s.sentStyles().isEmpty());
        s.api.clock.advance(1);
        QTRY_COMPARE(s.sentStyles(), QList<int>{3});
        // The card in use sends nothing.
        QVERIFY(s.tap("vinyl"));
        // Longer than the 250 ms wait, so a send started by this tap would have come due.
        s.api.clock.advance(300);
        QCoreApplication::processEvents();
        QCOMPARE(s.sentStyles(), QList<int>{3});
    }

    // Leaving before the quarter second is up still sends the choice.
    void leavingSendsThePendingChoice() {
        ScreensaverStage s;
        QVERIFY(s.open(QSize(420, 860)));
        QVERIFY(s.tap("off"));
        s.api.clock.advance(100);
        // The clock stays at 100 ms from here on, so only leaving the page can cause the send.
        s.popPage();
        QTRY_COMPARE(s.sentStyles(), QList<int>{4});
    }

    // A lyric style the player does not adopt gives the highlight back.
    void refusedStyleFallsBack() {
        ScreensaverStage s;
        QVERIFY(s.open(QSize(420, 860)));
        QVERIFY(s.tap("floating_lyric"));
        QCOMPARE(s.saver->highlighted(), std::optional<int>(5));
        s.api.clock.advance(250);
        QTRY_COMPARE(s.sentStyles(), QList<int>{5});
        // The highlight returns to 7, the style set in open(), only after the command for 5 has
        // gone out, hence the second wait.
        QTRY_COMPARE(s.saver->highlighted(), std::optional<int>(7));
    }
};

QTEST_MAIN(TestScreenScreensaverSettings)
#include "tst_screen_screensaver_settings.moc"
