/*
 * Runs the app against a fake player and checks what the user would see, from texts and visible
 * items down to drawn pixels. A test prepares the fake device's status map or failure code,
 * presses the sound button, and then looks up items by object name in the live scene. The
 * preparation has to come before the action that makes the app ask the player, because the pages
 * show the last answer and not the map itself. Steps that depend on a request or a transition are
 * awaited with the QTRY macros, and values that follow from the same answer are then compared
 * directly.
 */
#include "data/services/session/device_session.h"
#include "drawn_pixels.h"
#include "fake_player.h"
#include "fake_sound_processing_device.h"
#include "my_app.h"
#include "playing_player_routes.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/player_navigator.h"
#include "providers/music_provider.h"
#include "providers/sound_processing_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include "sound_screen_stage.h"
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The sound overview of the real app over a fake player: reached from the
// now-playing sound button only after the player answers, what it says for
// each state, and where its cards lead.
using namespace ScreenProbe;

namespace {
// Adds a capture helper whose file name carries the window size, so that runs at different sizes
// keep separate pictures: "active" at 420 by 860 becomes sound_overview_active_420x860. The
// callers take an empty result as a failed save. The name must not hold a marker such as %2, since
// the chained arg calls would fill it in.
struct OverviewStage : SoundScreenStage {
    QString shot(const QString& name, QSize size) const {
        return ScreenCapture::save(window, QStringLiteral("sound_overview_%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), 400);
    }
};
}  // namespace

class TestScreenSoundOverview : public QObject {
    Q_OBJECT
private slots:
    void statesAndCards_data() { QmlScreenStage::addWindowSizes(); }
    void statesAndCards() {
        QFETCH(QSize, size);
        OverviewStage s;
        QVERIFY(s.start(size));
        // The press of the sound button triggers the status request, so the map can still be
        // filled after start() but must be complete before pressSoundButton().
        s.sound.status["roomCorrectionEnabled"] = true;
        s.sound.status["roomCorrectionActive"] = true;
        s.sound.status["roomCorrectionProfileId"] = "p1";
        s.sound.status["profiles"] = QJsonArray{QJsonObject{{"profileId", "p1"}, {"name", "Living room"}}};
        s.sound.status["toneEqEnabled"] = true;
        s.sound.status["toneEqActive"] = true;
        // No preset name is sent for the tone EQ. The card finds it by matching the ten bands, and
        // these are the ones of "Bass", hence "Enabled · Bass" below.
        s.sound.status["toneEqBands"] = QJsonArray{6, 4, 3, 3, 2, 0, 0, 0, 0, 0};
        QVERIFY(s.pressSoundButton());
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "sound-overview"), 30'000);
        // At least one and not exactly one, because an open overview keeps reading the status on a
        // timer and a second read may already have arrived.
        QVERIFY(s.player.requestCount(FakeSoundProcessingDevice::path("/status")) >= 1);
        QQuickItem* page = findVisible(s.content(), "sound-overview");
        // The title is awaited first. The status line comes from the same state, so it can be
        // compared without a wait of its own.
        QTRY_COMPARE(textOf(page, "sound-overview-title"), QString("Sound processing active"));
        QCOMPARE(textOf(page, "sound-overview-status"), QString("Applying: Room Acoustics · Tone EQ"));
        QCOMPARE(textOf(findVisible(page, "sound-room-card"), "subtitle"), QString("Enabled · Living room"));
        QCOMPARE(textOf(findVisible(page, "sound-tone-card"), "subtitle"), QString("Enabled · Bass"));
        // This card stays away until the peq_active case below sets peqSupported.
        QVERIFY(!findVisible(page, "sound-parametric-card"));
        // Waits until the page's left edge is within half a pixel of the scene's, so that the
        // picture is not taken in the middle of the page transition.
        QTRY_VERIFY(qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5);
        QVERIFY(!s.shot("active", size).isEmpty());

        // One step of a sequence, not a state that stands alone: change holds just the keys that
        // differ from the step before, and the rest of the status map carries over.
        struct Case {
            const char* name;
            QJsonObject change;
            QString title;
            QString status;
            bool parametricCard;
        };
        // The order matters because of the carry-over. dsd_bypass sets toneEqActive while
        // toneEqEnabled is still false from the step before, which shows that the title follows
        // the active flags. peq_active has to put bypassReason back to 0, or the bypass text would
        // stay. peq_transparent does not mention peqSupported, which is still true, so its
        // parametric card is expected even though nothing is applied.
        const QList<Case> cases{
            {"transparent", {{"roomCorrectionActive", false}, {"toneEqActive", false}, {"toneEqEnabled", false}, {"roomCorrectionEnabled", false}},
             "Transparent playback", "Keep the original sound without applying processing", false},
            {"dsd_bypass", {{"toneEqActive", true}, {"bypassReason", 3}}, "Sound processing active",
             "DSD/DoP playback · EQ and FIR temporarily bypassed", false},
            {"peq_active", {{"bypassReason", 0}, {"toneEqEnabled", true}, {"peqSupported", true}, {"eqActiveMode", "parametric"},
                            {"eqPresetName", "Warm vocals"}},
             "Sound processing active", "Applying: Parametric EQ", true},
            {"peq_transparent", {{"toneEqActive", false}, {"toneEqEnabled", false}}, "Transparent playback",
             "Keep the original sound without applying processing", true},
        };
        for (const Case& c : cases) {
            for (auto it = c.change.begin(); it != c.change.end(); ++it) s.sound.status[it.key()] = it.value();
            // Reads the new status at once instead of waiting for the overview's timer. Comparing
            // with an optional that holds true rejects both a failed refresh and an empty result,
            // so the texts below are never checked against a read that did not succeed.
            QCOMPARE(awaitTask(s.app().soundProcessingProvider().refresh()), std::optional<bool>(true));
            QTRY_COMPARE(textOf(page, "sound-overview-title"), c.title);
            QCOMPARE(textOf(page, "sound-overview-status"), c.status);
            // Compared as a boolean in both directions, so a card that lingers fails just like one
            // that is missing.
            QCOMPARE(findVisible(page, "sound-parametric-card") != nullptr, c.parametricCard);
            QVERIFY(!s.shot(QString::fromLatin1(c.name), size).isEmpty());
        }
        // The map now holds what the last two cases left behind. With peqSupported set, the tone
        // card speaks of the shared library and no longer names a tone preset, and "Warm vocals"
        // from peq_active is still the parametric card's subtitle although the EQ has been
        // switched off since.
        QCOMPARE(textOf(findVisible(page, "sound-tone-card"), "subtitle"), QString("Shared device EQ library"));
        QCOMPARE(textOf(findVisible(page, "sound-parametric-card"), "subtitle"), QString("Warm vocals"));

        // The room card leads to room correction; back returns to the overview.
        // Only the page on top keeps reading the player.
        QObject* controller = page->property("controller").value<QObject*>();
        QTRY_VERIFY(controller->property("onTop").toBool());
        // A click goes to where the card is at that moment, so the page has to be at rest first.
        QTRY_VERIFY(s.settled(page));
        s.click(findVisible(page, "sound-room-card"));
        QTRY_VERIFY(findVisible(s.content(), "room-calibration-home"));
        QTRY_VERIFY(!controller->property("onTop").toBool());
        QTRY_VERIFY(findVisible(s.content(), "room-calibration-back"));
        s.click(findVisible(s.content(), "room-calibration-back"));
        QTRY_VERIFY(findVisible(s.content(), "sound-overview"));
        QTRY_VERIFY(controller->property("onTop").toBool());
        s.click(findVisible(s.content(), "sound-overview-back"));
        QTRY_VERIFY(!findVisible(s.content(), "sound-overview"));
    }

    // The tone card of a player without the parametric EQ opens the tone EQ,
    // whose switch and presets reach the player.
    void toneEqualizer_data() { QmlScreenStage::addWindowSizes(); }
    void toneEqualizer() {
        QFETCH(QSize, size);
        OverviewStage s;
        QVERIFY(s.start(size));
        // Room correction starts enabled so that switching the tone EQ on has something to pause.
        // The toast awaited further down depends on it.
        s.sound.status["roomCorrectionEnabled"] = true;
        s.sound.status["roomCorrectionActive"] = true;
        s.sound.status["toneEqBands"] = QJsonArray{0, 0, 0, 0, 0, 0, -3, -3, -3, -4};
        QVERIFY(s.pressSoundButton());
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "sound-tone-card"), 30'000);
        QTRY_VERIFY(qAbs(findVisible(s.content(), "sound-overview")->mapToScene(QPointF(0, 0)).x()) < 0.5);
        QTRY_VERIFY(s.settled(findVisible(s.content(), "sound-overview")));
        s.click(findVisible(s.content(), "sound-tone-card"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "tone-eq"), 10'000);
        QQuickItem* page = findVisible(s.content(), "tone-eq");
        QTRY_VERIFY(qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5);
        // Bands equal to "classical", the last preset: the row opens at its end where it can scroll.
        QQuickItem* presets = findVisible(page, "tone-eq-preset-list");
        QVERIFY(presets);
        // How far the preset row can scroll. In a wide window the content fits, the value is zero
        // or less, and there is no position to check. With 900 of content in a width of 400 the
        // row must stand 500 past its origin. The position is taken relative to originX because
        // the content need not begin at zero.
        const double overflow = presets->property("contentWidth").toDouble() - presets->width();
        if (overflow > 0)
            QTRY_COMPARE(presets->property("contentX").toDouble() - presets->property("originX").toDouble(), overflow);
        QVERIFY(!findVisible(page, "tone-eq-slider-0")->isEnabled());  // off: no adjustments
        // The tenth band is at level -4. The labels map level 12 to 5.0, so this is -4 * 5 / 12 =
        // -1.67, shown as -1.7.
        QCOMPARE(textOf(page, "tone-eq-value-9"), QString("-1.7"));
        QVERIFY(!s.shot("tone_eq_off", size).isEmpty());

        // Emptying the log makes the switch's write the first one, which the counts and the
        // first() and at(1) lookups below rely on.
        s.player.clearLog();
        s.click(findVisible(page, "tone-eq-switch"));
        QTRY_COMPARE_WITH_TIMEOUT(FakeSoundProcessingDevice::toneWrites(s.player).size(), 1, 5000);
        // The switch sends the whole setting, the flag together with all ten unchanged bands. The
        // bytes are compared exactly, so the order of the keys and the missing spaces count too.
        QCOMPARE(s.player.requests(FakeSoundProcessingDevice::path("/eq")).first().body,
                 QByteArray(R"({"enabled":true,"bands":[0,0,0,0,0,0,-3,-3,-3,-4]})"));
        QTRY_VERIFY_WITH_TIMEOUT(s.app().toasts().messages().contains("Switched to custom EQ. Room correction is paused."), 5000);
        QTRY_VERIFY(findVisible(page, "tone-eq-slider-0")->isEnabled());

        // The row opened at its end for "classical". It is moved back to its start so that the
        // "rock" chip is in view and can be clicked.
        presets->setProperty("contentX", presets->property("originX"));
        QTRY_VERIFY(findVisible(page, "tone-eq-preset-rock"));
        s.click(findVisible(page, "tone-eq-preset-rock"));
        // The log has not been cleared since the switch, so the preset's write is the second one,
        // at index 1.
        QTRY_COMPARE_WITH_TIMEOUT(FakeSoundProcessingDevice::toneWrites(s.player).size(), 2, 5000);
        QCOMPARE(s.player.requests(FakeSoundProcessingDevice::path("/eq")).at(1).body,
                 QByteArray(R"({"enabled":true,"bands":[4,2,-2,4,-1,1,3,4,5,5]})"));
        // The last band of "rock" is at level 5: 5 * 5 / 12 = 2.08, shown as 2.1.
        QTRY_COMPARE(textOf(page, "tone-eq-value-9"), QString("2.1"));
        QVERIFY(!s.shot("tone_eq_rock", size).isEmpty());

        s.click(findVisible(page, "tone-eq-back"));
        QTRY_VERIFY(findVisible(s.content(), "sound-overview"));
        // The overview names the preset by matching the bands that were just written, so this also
        // shows that the change has reached it.
        QTRY_COMPARE(textOf(findVisible(s.content(), "sound-tone-card"), "subtitle"), QString("Enabled · Rock"));
    }

    // The tone switch's title and the hint under it start at one edge, the
    // leading one: the left in English, the right in Arabic, read from the
    // drawn letters (the title white, the hint grey).
    void toneSwitchTextsShareTheLeadingEdge_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    // Measures the picture and not the items' geometry, because a text item can be wider than its
    // letters and its edge says nothing about how the text is aligned inside. One image is
    // grabbed, the bright span in each text's strip is found, and the spans' leading edges are
    // compared with each other and with the column.
    void toneSwitchTextsShareTheLeadingEdge() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        OverviewStage s;
        s.language = language;
        QVERIFY(s.start(size));
        // Without parametric EQ support the tone card leads to the tone EQ page, which is the page
        // measured here.
        s.sound.status["peqSupported"] = false;
        QVERIFY(s.pressSoundButton());
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "sound-tone-card"), 30'000);
        QTRY_VERIFY(s.settled(findVisible(s.content(), "sound-overview")));
        s.click(findVisible(s.content(), "sound-tone-card"));
        QQuickItem* page = nullptr;
        // The page is looked up again on each poll. The short circuit keeps settled() from getting
        // a null pointer, and once the wait succeeds page is set for the lines below.
        QTRY_VERIFY_WITH_TIMEOUT((page = findVisible(s.content(), "tone-eq")) && s.settled(page), 10'000);
        QTRY_VERIFY(qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5);
        QQuickItem* title = findVisible(page, "tone-eq-switch-title");
        QQuickItem* hint = findVisible(page, "tone-eq-switch-hint");
        QVERIFY(title && hint);
        // The image is taken once and not retried, and the item areas are read from the live scene
        // after it. Anything still moving would put the two out of step.
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QImage shot = s.window->grabWindow();
        // Each text's band across the column both share.
        const QRectF column = DrawnPixels::areaOf(s.window, title->parentItem());
        // A strip as high as the text but as wide as the column, so that letters drawn at the
        // wrong side of the column are still found.
        const auto band = [&](QQuickItem* text) {
            const QRectF own = DrawnPixels::areaOf(s.window, text);
            return QRectF(column.left(), own.top(), column.width(), own.height());
        };
        const QRectF titleSpan = DrawnPixels::brightSpan(shot, band(title));
        // The hint is grey and therefore gets its own level of 90, where the title uses the
        // default.
        const QRectF hintSpan = DrawnPixels::brightSpan(shot, band(hint), 90);
        // Has to come before the edges are compared: two empty spans could agree with each other
        // and pass.
        QVERIFY2(!titleSpan.isEmpty() && !hintSpan.isEmpty(), "the title or the hint draws nothing");
        const bool rtl = language == u"ar";
        const double titleEdge = rtl ? titleSpan.right() : titleSpan.left();
        const double hintEdge = rtl ? hintSpan.right() : hintSpan.left();
        // Three pixels of play, since different first letters leave different gaps beside them.
        // Edges at 40 and 42.5 pass, 40 and 44 do not.
        QVERIFY2(qAbs(titleEdge - hintEdge) <= 3, qPrintable(QStringLiteral("title starts at %1, hint at %2").arg(titleEdge).arg(hintEdge)));
        // The two texts could agree and still both sit at the wrong side, so the title is also
        // tied to the column's leading edge.
        QVERIFY2(qAbs(titleEdge - (rtl ? column.right() : column.left())) <= 4,
                 qPrintable(QStringLiteral("title starts at %1, the column's leading edge is at %2")
                                .arg(titleEdge).arg(rtl ? column.right() : column.left())));
        // The preset chips start at the same edge: the first one beside it, the rest after it.
        QQuickItem* presets = findVisible(page, "tone-eq-preset-list");
        QVERIFY(presets);
        QList<QRectF> chips;
        // The chips are children of the first item inside the list's content item, so this depends
        // on how the list is built. The check for children guards the first() below.
        auto* content = presets->property("contentItem").value<QQuickItem*>();
        QVERIFY(content && !content->childItems().isEmpty());
        // The chips in the presets' order.
        for (QQuickItem* chip : content->childItems().first()->childItems())
            if (chip->objectName().startsWith(u"tone-eq-preset-") && chip->isVisible())
                chips << DrawnPixels::areaOf(s.window, chip);
        // The order check below reads chips.at(1), so two chips are needed.
        QVERIFY(chips.size() > 1);
        const QRectF list = DrawnPixels::areaOf(s.window, presets);
        const QRectF& first = chips.first();
        // Item areas are compared here and not letters, so one pixel of play is enough.
        QVERIFY2(qAbs((rtl ? first.right() : first.left()) - (rtl ? list.right() : list.left())) <= 1,
                 qPrintable(QStringLiteral("the first preset spans %1-%2 in a list of %3-%4")
                                .arg(first.left()).arg(first.right()).arg(list.left()).arg(list.right())));
        // The second chip must follow in reading direction. In Arabic, with the first chip
        // spanning 300 to 360, the second has to end at 300 or before. A row that is pushed to the
        // right but still ordered from the left would fail here.
        QVERIFY(rtl ? chips.at(1).right() <= first.left() : chips.at(1).left() >= first.right());
        QVERIFY(!ScreenCapture::save(s.window, QStringLiteral("tone_eq_switch_%1").arg(suffix), 400).isEmpty());
    }

    // A player without the routes, or a failed query: a notice and no page.
    void refusedEntry_data() {
        QTest::addColumn<int>("failWith");
        QTest::addColumn<QString>("notice");
        // A 404 says that the player answers but lacks the route. Trying again would not help, so
        // the notice speaks of a device update.
        QTest::newRow("no route") << 404
                                  << "The current device software version does not yet support remote control of tone EQ "
                                     "and room correction. Please wait for an upcoming device software update.";
        // Any retry advice belongs to this kind of failure, where the route may exist but the
        // query went wrong.
        QTest::newRow("query failed") << 500 << "Query device support failed, please retry";
    }
    void refusedEntry() {
        QFETCH(int, failWith);
        QFETCH(QString, notice);
        OverviewStage s;
        QVERIFY(s.start(QSize(420, 860)));
        // Set after start() and before the press, so that it is the press's own query that fails.
        s.sound.failWithStatus = failWith;
        QVERIFY(s.pressSoundButton());
        QTRY_VERIFY_WITH_TIMEOUT(s.app().toasts().messages().contains(notice), 10'000);
        // Exactly one request: a refused query is not repeated by itself, and with no overview
        // open there is no timer to add more.
        QCOMPARE(s.player.requestCount(FakeSoundProcessingDevice::path("/status")), 1);
        // Checked after the notice has appeared. Before that, a missing page would merely mean
        // that the player had not answered yet.
        QVERIFY(!findVisible(s.content(), "sound-overview"));
    }
};

// The tests open a window, so they need the main function with a GUI application. The include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestScreenSoundOverview)
#include "tst_screen_sound_overview.moc"
