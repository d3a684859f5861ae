/*
 * Drives the PCM upsampling page against a fake player that holds its settings in one JSON object.
 * A press on a row goes out as a POST, the route handler writes the option into that object, and
 * the reply carries the whole object back for the page to show. Tests look at both ends: the rows
 * that carry a check mark, and the bodies the player recorded. They can also edit the object or
 * set the refuse flag to play a player that changes by itself or says no.
 */
#include "fake_player.h"
#include "generated/l10n/qml_catalogue.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "settings_page_stage.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

namespace {
const QString kUpsamplingPage = QStringLiteral("qrc:/Vessany/presentation/screens/device/PcmUpsamplingSettingsScreen.qml");

// A player that upsamples as PCM with factor 1 and takes each option it is sent.
struct UpsamplingStage : SettingsPageStage {
    // Both routes answer from this object at the moment of the request, so a test that edits it
    // changes the next reply without setting the routes again.
    QJsonObject upsampling{{"mode", "pcm"}, {"factor", 1}, {"algorithm", "kaiser"}};
    bool refuse = false;
    // Order matters: the page is started first, then the routes are set, and reload() makes the
    // controller read from them. False means that the page did not start or that no settings
    // arrived within 15 seconds.
    bool open(QSize size, const QString& language = QStringLiteral("en")) {
        if (!start(kUpsamplingPage, size, language)) return false;
        const auto reply = [this] {
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 1}, {"data", upsampling}}).toJson(QJsonDocument::Compact));
        };
        // The handlers copy the reply lambda because they outlive this call. What they share is
        // the stage behind its captured this pointer.
        api.player.setRouteHandler("GET", "/settings/audio/upsampling", [reply](const RecordedRequest&) { return reply(); });
        api.player.setRouteHandler("POST", "/settings/audio/upsampling", [this, reply](const RecordedRequest& r) {
            // Leaves before the object is touched, so a refused option does not show up in a later
            // read either.
            if (refuse) return FakeReply::json(R"({"code":0,"message":"busy"})");
            const QJsonObject option = QJsonDocument::fromJson(r.body).object();
            // The page sends the mode under the key ui_mode, but the settings hold it as mode.
            // Values are sent as text, so factor is turned into a number:
            // {"key":"factor","value":"4"} stores factor 4.
            const QString key = option.value("key").toString() == u"ui_mode" ? QStringLiteral("mode") : option.value("key").toString();
            upsampling[key] = key == u"factor" ? QJsonValue(option.value("value").toString().toInt()) : option.value("value");
            return reply();
        });
        pcmUpsampling->reload();
        return QTest::qWaitFor([&] { return pcmUpsampling->settings().has_value(); }, 15000);
    }
    // A row that does not exist counts as unchecked, so a test for an unchecked row should first
    // make sure that the row is there.
    bool checked(const QString& row) const {
        QQuickItem* option = item(row);
        return option && QmlItemSearch::find(option, "check");
    }
    QList<QJsonObject> options() const {
        QList<QJsonObject> list;
        // Reads and writes share one path, so the GETs of reload() and refresh() are filtered out
        // by method.
        for (const RecordedRequest& r : api.player.requests("/settings/audio/upsampling"))
            if (r.method == "POST") list << QJsonDocument::fromJson(r.body).object();
        return list;
    }
};
}  // namespace

class TestScreenPcmUpsamplingSettings : public QObject {
    Q_OBJECT

private slots:
    void pressesReachThePlayer_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void pressesReachThePlayer() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        UpsamplingStage s;
        QVERIFY(s.open(size, language));
        // Factor 1 is none of the three rows: all unchecked and pressable.
        QTRY_VERIFY(s.item("pcm-factor-4"));
        QVERIFY(s.checked("pcm-ui_mode-pcm"));
        QVERIFY(s.checked("pcm-algorithm-kaiser"));
        for (const char* row : {"pcm-factor-2", "pcm-factor-4", "pcm-factor-8"}) {
            QVERIFY(!s.checked(row));
            QVERIFY(s.item(row)->isEnabled());
        }
        QVERIFY(!s.shot("pcm_upsampling_" + suffix).isEmpty());

        QVERIFY(s.click("pcm-factor-4"));
        // Waits for the POST to arrive; the check mark is awaited separately, since it depends on
        // the player's answer.
        QTRY_COMPARE(s.options().size(), 1);
        QCOMPARE(s.options().last(), (QJsonObject{{"key", "factor"}, {"value", "4"}}));
        QTRY_VERIFY(s.checked("pcm-factor-4"));
        // The checked row sends nothing.
        QVERIFY(s.click("pcm-factor-4"));
        // Lets events queued by the press run before counting. The count must still be 1, from the
        // first press.
        QCoreApplication::processEvents();
        QCOMPARE(s.options().size(), 1);

        // DSD replaces the factor and window sections by the modulation choices.
        QVERIFY(s.click("pcm-ui_mode-dsd128"));
        QTRY_VERIFY(s.checked("pcm-ui_mode-dsd128"));
        // Can be read without waiting: the row was checked only after this option had been
        // answered.
        QCOMPARE(s.options().last(), (QJsonObject{{"key", "ui_mode"}, {"value", "dsd128"}}));
        // The row was found earlier on this same page, so its absence now means that the section
        // was taken away.
        QVERIFY(!s.item("pcm-factor-4"));
        QVERIFY(!s.shot("pcm_upsampling_dsd_" + suffix).isEmpty());
    }

    void refusedOptionSaysSo() {
        UpsamplingStage s;
        QVERIFY(s.open(QSize(420, 860)));
        s.refuse = true;
        QVERIFY(s.click("pcm-ui_mode-bypass"));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(s.screen.app().catalogue().message("operationFailedRetry")));
        // The player still has pcm, so that row must keep the check although bypass was pressed
        // last.
        QVERIFY(s.checked("pcm-ui_mode-pcm"));
    }

    // An unknown mode counts as no settings: the page offers a retry, which reads again.
    void unknownModeIsUnavailable() {
        UpsamplingStage s;
        QVERIFY(s.open(QSize(420, 860)));
        s.upsampling["mode"] = "surround";
        // The result false tells that the read gave no usable settings, even though the player
        // itself answered normally.
        QCOMPARE(QmlItemSearch::awaitTask(s.pcmUpsampling->refresh()), std::optional<bool>(false));
        QTRY_VERIFY(s.item("pcmUnavailable"));
        QVERIFY(!s.shot("pcm_upsampling_unavailable").isEmpty());
        s.upsampling["mode"] = "bypass";
        // Counted just before the press, so the comparison at the end sees only requests made from
        // the retry on. The mode was changed in the fake and not by a row, so bypass can be
        // checked only after a new read.
        const int reads = s.api.player.requestCount("/settings/audio/upsampling");
        QVERIFY(s.click("pcmRetry"));
        QTRY_VERIFY(s.checked("pcm-ui_mode-bypass"));
        QVERIFY(s.api.player.requestCount("/settings/audio/upsampling") > reads);
    }
};

QTEST_MAIN(TestScreenPcmUpsamplingSettings)
#include "tst_screen_pcm_upsampling_settings.moc"
