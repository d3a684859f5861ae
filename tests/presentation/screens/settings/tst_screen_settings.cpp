#include "data/services/session/device_session.h"
#include "data/services/support/version_service.h"
#include "fake_player.h"
#include "focus_walk.h"
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/settings/app_version_source.h"
#include "presentation/screens/settings/settings_screen_controller.h"
#include "providers/device_settings_provider.h"
#include "providers/split_screen_input_provider.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include "providers/volume_slider_settings_provider.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "tiny_tmpfs.h"
#include "platform/plugin_registry.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QQuickItem>
#include <QQuickWindow>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The Settings tab in the real shell over the real root; its player is a
// loopback fake. Rows are pressed as a user presses them.
namespace {
using QmlItemSearch::awaitTask;

QQuickItem* findVisible(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

class NewerVersionSource : public AppVersionSource {
public:
    NewerVersionSource() : AppVersionSource(nullptr, nullptr) {}
    QCoro::Task<std::optional<Installed>> installed() override { co_return Installed{"1.0.0", "1"}; }
    QCoro::Task<UpdateCheck> checkForUpdate(QString) override {
        UpdateCheck check;
        check.kind = UpdateCheck::Kind::newer;
        check.data = {{"version", "1.3.0"}};
        co_return check;
    }
};
}  // namespace

class TestScreenSettings : public QObject {
    Q_OBJECT

    struct Stage {
        FakePlayer player;
        QmlScreenStage qml;
        QQuickWindow* window = nullptr;

        // `platform`: plug-ins put in before the stage's own (a file-backed preference store).
        explicit Stage(QmlScreenStage::Platform platform = {})
            : qml(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}, std::move(platform)) {}

        bool start(QSize size, bool connect) {
            // The update manifest is asked through a proxy nobody listens on: no traffic leaves the host.
            qml.app().versionService().network().setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 9));
            if (connect && !connectPlayer()) return false;
            window = qml.show(QmlScreenStage::mirroringShellWindow(4), size);
            return window && QTest::qWaitFor([&] { return findVisible(window->contentItem(), "settingsScreen"); }, 10'000);
        }
        bool connectPlayer() {
            if (!player.start()) return false;
            player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-S","deviceName":"Den"})"));
            player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
            player.setRoute("GET", "/service/capabilities",
                            FakeReply::json(R"({"code":200,"sn":"SN-S","phoneIp":"127.0.0.1","features":{}})"));
            player.setRoute("GET", "/accessibility/intercept-input", FakeReply::json(R"({"status":1,"interceptInput":false})"));
            player.setRoute("POST", "/accessibility/intercept-input", FakeReply::json(R"({"status":1})"));
            player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
            return awaitTask(qml.app().deviceSession().connectToDeviceByIp(player.host())) == std::optional<bool>(true);
        }
        QQuickItem* item(const QString& name) const { return findVisible(window->contentItem(), name); }
        QQuickItem* screen() const { return item("settingsScreen"); }
        bool click(const QString& name) {
            QQuickItem* target = item(name);
            if (!target || !target->isEnabled()) return false;
            QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(target, 0.5));
            return true;
        }
        // Scrolls the language sheet to its row `index` (0 is "system").
        bool showLanguage(int index) {
            QQuickItem* list = item("languageList");
            if (!list) return false;
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Center */));
            QCoreApplication::processEvents();
            return true;
        }
        QString valueOf(const QString& row) const {
            QQuickItem* value = item(row + "-value");
            return value ? value->property("text").toString() : QString();
        }
        QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
        // The alignments the language sheet's built rows give their names.
        QSet<int> languageAlignments() const {
            QSet<int> out;
            QList<QQuickItem*> todo{item("languageList")};
            while (!todo.isEmpty()) {
                QQuickItem* next = todo.takeLast();
                if (!next) continue;
                if (next->objectName() == u"language-name") out << next->property("effectiveHorizontalAlignment").toInt();
                todo << next->childItems();
            }
            return out;
        }
        // How far the heading stands from the screen's left and right edges.
        QPair<qreal, qreal> headingMargins() const {
            QQuickItem* heading = item("settingsHeading");
            const QRectF box = heading->mapRectToScene(heading->boundingRect());
            const QRectF all = screen()->mapRectToScene(screen()->boundingRect());
            return {box.left() - all.left(), all.right() - box.right()};
        }
    };

private slots:
    void rowsAndSwitches_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void rowsAndSwitches() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        if (language != u"en") s.qml.app().localeProvider().setLanguageTag(language);
        QVERIFY2(s.start(size, true), qPrintable(s.qml.errorString()));
        MyApp& app = s.qml.app();

        // The split-screen state is read from the player once the tab opens.
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/accessibility/intercept-input") >= 1, 5000);
        QQuickItem* split = nullptr;
        QTRY_VERIFY((split = s.item("settings-split-screen-switch")));
        QTRY_COMPARE(split->property("known").toBool(), true);
        // A desktop window has no orientation to hold: no rotation switch, even on a large screen.
        QVERIFY(!s.item("settings-auto-rotate"));
        QCOMPARE(split->property("on").toBool(), false);
        QTRY_COMPARE(s.valueOf("settings-version"), QString("v1.0.0"));
        QCOMPARE(s.valueOf("settings-theme"), app.catalogue().message("themeDark"));
        QVERIFY(!s.shot("settings_tab_" + suffix).isEmpty());

        // Pressing the switch sends the opposite; the player takes it.
        s.player.clearLog();
        QVERIFY(s.click("settings-split-screen-switch"));
        QVERIFY(s.player.waitForRequest("/accessibility/intercept-input"));
        const RecordedRequest post = s.player.requests("/accessibility/intercept-input").last();
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.queryValue("enabled"), QString("true"));
        QCOMPARE(app.splitScreenInputProvider().inputMethodEnabled(), std::optional<bool>(true));
        QCOMPARE(split->property("on").toBool(), true);

        // Gradual volume off warns, and only its button closes the warning.
        QVERIFY(app.volumeSliderSettings().enableGradualVolumeSliding());
        QVERIFY(s.click("settings-gradual-volume-switch"));
        QVERIFY(!app.volumeSliderSettings().enableGradualVolumeSliding());
        QCOMPARE(app.preferenceStore().value("enable_gradual_volume_slider_control"), QVariant(false));
        QTRY_VERIFY(s.item("gradualVolumeWarningGotIt"));
        QVERIFY(!s.shot("settings_gradual_warning_" + suffix).isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.item("gradualVolumeWarningGotIt"));
        QVERIFY(s.click("gradualVolumeWarningGotIt"));
        QTRY_VERIFY(!s.item("gradualVolumeWarningGotIt"));
        // Switching it on again says nothing (once the closing warning gave the switch back).
        QTRY_VERIFY(s.item("settings-gradual-volume-switch") && s.item("settings-gradual-volume-switch")->isEnabled());
        QVERIFY(s.click("settings-gradual-volume-switch"));
        QVERIFY(app.volumeSliderSettings().enableGradualVolumeSliding());
        QCoreApplication::processEvents();
        QVERIFY(!s.item("gradualVolumeWarningGotIt"));

        // A newer version marks the row with the status and a red dot.
        auto* controller = qvariant_cast<SettingsScreenController*>(s.screen()->property("controller"));
        QVERIFY(controller);
        NewerVersionSource newer;
        controller->setVersionSource(&newer);
        controller->checkForUpdateSilently();
        QTRY_VERIFY(s.item("settings-version-dot"));
        QCOMPARE(s.valueOf("settings-version"), app.catalogue().message("versionStatusNewAvailable"));
        QVERIFY(!s.shot("settings_new_version_" + suffix).isEmpty());
        controller->setVersionSource(&app.appVersionSource());
    }

    // The split-screen input method is the player's: without a player there
    // is none to offer; once one is connected and answers, the tab shows it.
    void splitScreenOnlyWithAPlayer_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void splitScreenOnlyWithAPlayer() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        if (language != u"en") s.qml.app().localeProvider().setLanguageTag(language);
        QVERIFY2(s.start(size, false), qPrintable(s.qml.errorString()));
        QVERIFY(s.item("settings-language"));
        QVERIFY(!s.item("settings-split-screen"));
        QVERIFY(!s.item("settings-auto-rotate"));
        QVERIFY(!s.shot("settings_tab_no_player_" + suffix).isEmpty());

        QVERIFY(s.connectPlayer());
        auto* shell = s.item("shell");
        QVERIFY(shell);
        QObject* tabs = shell->property("controller").value<QObject*>();
        QVERIFY(tabs);
        QMetaObject::invokeMethod(tabs, "tabTap", Q_ARG(int, 0));
        QTRY_VERIFY(!s.item("settingsScreen"));
        QMetaObject::invokeMethod(tabs, "tabTap", Q_ARG(int, 4));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("settings-split-screen"), 5000);
        QCOMPARE(s.item("settings-split-screen-switch")->property("on").toBool(), false);
        QVERIFY(!s.item("settings-auto-rotate"));
        QVERIFY(!s.shot("settings_tab_player_" + suffix).isEmpty());
    }

    // The rows span the window within its margins, mirrored or not, and a press
    // at a row's far end opens its page.
    void rowsSpanTheWindow_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void rowsSpanTheWindow() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        if (language != u"en") s.qml.app().localeProvider().setLanguageTag(language);
        QVERIFY2(s.start(size, false), qPrintable(s.qml.errorString()));
        const qreal margin = size.width() > 700 ? 32 : 16;
        for (const char* name : {"settings-theme", "settings-language", "settings-privacy"}) {
            QQuickItem* row = s.item(name);
            QVERIFY2(row, name);
            const QRectF box = row->mapRectToScene(row->boundingRect());
            QVERIFY2(qAbs(box.left() - margin) < 1 && qAbs(box.right() - (size.width() - margin)) < 1,
                     qPrintable(QString("%1 spans %2..%3").arg(name).arg(box.left()).arg(box.right())));
        }
        QVERIFY(!s.shot("settings_tab_width_" + suffix).isEmpty());
        QQuickItem* theme = s.item("settings-theme");
        const QPointF centre = theme->mapToScene(QPointF(theme->width() / 2, theme->height() / 2));
        const qreal farEnd = language == u"ar" ? margin + 24 : size.width() - margin - 24;
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QPointF(farEnd, centre.y()).toPoint());
        QTRY_VERIFY(s.item("theme-Blue"));
    }

    // The gradual volume warning veils the bottom bar rather than taking it away: the bar
    // stays where it was, darkened by the dialog's veil, and a press on one of its tabs
    // does not get past the veil.
    void aDialogVeilsTheBottomBar_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void aDialogVeilsTheBottomBar() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        if (language != u"en") s.qml.app().localeProvider().setLanguageTag(language);
        QVERIFY2(s.start(size, false), qPrintable(s.qml.errorString()));
        QQuickItem* panel = nullptr;
        QTRY_VERIFY((panel = s.item("bottom-chrome-combined-shell")));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QRectF bar = panel->mapRectToScene(panel->boundingRect());
        QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).contains(bar), qPrintable(QString("bar at y %1").arg(bar.top())));
        // A spot of the bar's own surface, in its grab strip beside the handle.
        const QPoint spot = bar.topLeft().toPoint() + QPoint(int(bar.width() / 5), 5);
        const QColor before = s.window->grabWindow().pixelColor(spot);

        QVERIFY(s.click("settings-gradual-volume-switch"));
        QTRY_VERIFY(s.item("gradualVolumeWarningGotIt"));
        QQuickItem* veil = s.item("modalVeil");
        QVERIFY(veil);
        QTRY_COMPARE(veil->opacity(), 1.0);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(s.item("bottom-chrome-combined-shell"), panel);
        QCOMPARE(panel->mapRectToScene(panel->boundingRect()), bar);
        QVERIFY(veil->mapRectToScene(veil->boundingRect()).contains(bar));
        // Half the veil's black over the bar's own colour.
        const QColor after = s.window->grabWindow().pixelColor(spot);
        const double darkness = veil->property("darkness").toDouble();
        for (const auto& [was, is] : {std::pair{before.red(), after.red()}, std::pair{before.green(), after.green()},
                                      std::pair{before.blue(), after.blue()}})
            QVERIFY2(qAbs(is - was * (1 - darkness)) <= 3,
                     qPrintable(QString("%1 under the veil, %2 before").arg(after.name(), before.name())));
        QVERIFY(!s.shot("settings_dialog_veils_bar_" + suffix).isEmpty());

        QQuickItem* home = s.item("bottom-chrome-tab-0");
        QVERIFY(home);
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QuickItems::sceneCentre(home).toPoint());
        QCoreApplication::processEvents();
        QVERIFY(s.item("gradualVolumeWarningGotIt"));
        QVERIFY(s.screen());
        QVERIFY(s.click("gradualVolumeWarningGotIt"));
        QTRY_VERIFY(!s.item("gradualVolumeWarningGotIt"));
        QCOMPARE(s.item("bottom-chrome-combined-shell"), panel);
    }

    // Gradual volume switched off from the keyboard: the warning's one button holds the keys
    // as it opens and shows its ring; Enter closes the warning.
    void theGradualWarningRingsItsButton_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theGradualWarningRingsItsButton() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        if (language != u"en") s.qml.app().localeProvider().setLanguageTag(language);
        QVERIFY2(s.start(size, false), qPrintable(s.qml.errorString()));
        QTRY_VERIFY(s.item("settings-gradual-volume-switch"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QStringList passed;
        QVERIFY2(FocusWalk::tabTo(s.window, "settings-gradual-volume-switch", 80, &passed), qPrintable(passed.join(", ")));
        QTest::keyClick(s.window, Qt::Key_Space);
        QQuickItem* gotIt = nullptr;
        QTRY_VERIFY((gotIt = s.item("gradualVolumeWarningGotIt")));
        QVERIFY(!s.qml.app().volumeSliderSettings().enableGradualVolumeSliding());
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTRY_VERIFY(gotIt->hasActiveFocus());
        QTRY_VERIFY2(FocusWalk::ringMissing(s.window, gotIt).isEmpty(), qPrintable(FocusWalk::ringMissing(s.window, gotIt)));
        QVERIFY(!s.shot("settings_gradual_warning_ringed_" + suffix).isEmpty());
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_VERIFY(!s.item("gradualVolumeWarningGotIt"));
        QVERIFY(!s.qml.app().volumeSliderSettings().enableGradualVolumeSliding());
    }

    // Arabic mirrors the window at once; "system" goes back to the desktop's language.
    void languageSheet_data() { QmlScreenStage::addWindowSizes(); }
    void languageSheet() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size, false), qPrintable(s.qml.errorString()));
        LocaleProvider& locale = s.qml.app().localeProvider();
        QQuickItem* heading = s.item("settingsHeading");
        QVERIFY(s.item("settingsHeading"));
        QVERIFY(s.click("settings-language"));
        QTRY_VERIFY(s.item("language-ar"));
        QVERIFY(findVisible(s.item("language-system"), "check"));
        QVERIFY(!findVisible(s.item("language-en"), "check"));
        QVERIFY(!s.shot("settings_language_sheet_en_" + suffix).isEmpty());
        const qreal start = s.headingMargins().first;

        QVERIFY(s.showLanguage(12));
        QTRY_VERIFY(s.item("language-ar"));
        // One alignment down the list, the Arabic name's too.
        QCOMPARE(s.languageAlignments(), QSet<int>{int(Qt::AlignLeft)});
        QVERIFY(s.click("language-ar"));
        QVERIFY(locale.isRightToLeft());
        QCOMPARE(s.qml.app().preferenceStore().value("language_code"), QVariant(QString("ar")));
        QTRY_VERIFY(!s.item("language-ar"));
        QTRY_VERIFY(heading->property("text").toString() != u"Settings");
        QTRY_VERIFY(s.item("settings-language-value"));
        QCOMPARE(s.valueOf("settings-language"), QString("العربية"));
        QVERIFY(!s.shot("settings_tab_mirrored_ar_" + suffix).isEmpty());
        // The heading's text starts at the right edge once mirrored.
        QCOMPARE(heading->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        // The panel under it stands at the right, as far from the edge as it stood from the left.
        const auto [mirroredStart, mirroredEnd] = s.headingMargins();
        QCOMPARE(mirroredEnd, start);
        QVERIFY(mirroredStart > mirroredEnd || size.width() < 760);

        QVERIFY(s.click("settings-language"));
        QTRY_VERIFY(s.item("languageList"));
        QVERIFY(s.showLanguage(12));
        QTRY_VERIFY(s.item("language-ar") && findVisible(s.item("language-ar"), "check"));
        QVERIFY(!findVisible(s.item("language-system"), "check"));
        QVERIFY(!s.shot("settings_language_sheet_ar_" + suffix).isEmpty());
        QCOMPARE(s.languageAlignments(), QSet<int>{int(Qt::AlignRight)});
        QVERIFY(s.showLanguage(0));
        QVERIFY(s.click("language-system"));
        QVERIFY(locale.followsSystem());
        QCOMPARE(locale.currentLanguageTag(), QString("en"));
        QVERIFY(!locale.isRightToLeft());
        QVERIFY(!s.qml.app().preferenceStore().contains("language_code"));
        QTRY_COMPARE(heading->property("text").toString(), QString("Settings"));
    }

    // The version row opens the version page; its update row checks at once.
    void versionPage_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void versionPage() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        if (language != u"en") s.qml.app().localeProvider().setLanguageTag(language);
        QVERIFY2(s.start(size, false), qPrintable(s.qml.errorString()));
        QVERIFY(s.click("settings-version"));
        QTRY_VERIFY(s.item("appVersionScreen"));
        QTRY_COMPARE(s.valueOf("appVersionCurrent"), QString("v1.0.0 (1)"));
        // Offline: the silent check falls back to "Check for Updates" without a word.
        QTRY_COMPARE(s.valueOf("appVersionUpdate"), s.qml.app().catalogue().message("appVersionCheckUpdate"));
        QVERIFY(s.qml.app().toasts().messages().isEmpty());
        QVERIFY(!s.shot("app_version_" + suffix).isEmpty());
        QVERIFY(s.click("appVersionUpdate"));
        QTRY_COMPARE(s.valueOf("appVersionUpdate"), s.qml.app().catalogue().message("appVersionCheckFailed"));
        QTRY_COMPARE(s.qml.app().toasts().messages().size(), 1);
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("appVersionScreen"));
        QTRY_VERIFY(s.item("settings-version"));
    }

    // Blue and Dark switch the theme at once and are kept.
    // A choice the settings cannot store (their folder turned read-only): each
    // control that writes a preference keeps showing the stored value, the
    // user is told once and why, and the file keeps what it had.
    void aChoiceThatCannotBeStoredSaysSoOnce_data() {
        QTest::addColumn<QString>("opener");    // the row that opens the control's page or sheet, if any
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");     // what shows the stored value: a switch, a mark or a row's text
        QTest::addColumn<QString>("language");  // stored before the folder turns read-only
        QTest::newRow("gradual volume") << "" << "settings-gradual-volume-switch" << "settings-gradual-volume-switch" << "";
        QTest::newRow("theme") << "settings-theme" << "theme-Blue" << "theme-Dark" << "";
        QTest::newRow("language") << "settings-language" << "language-ja" << "settings-language-value" << "";
        QTest::newRow("following the system") << "settings-language" << "language-system" << "settings-language-value"
                                               << "de";
    }
    void aChoiceThatCannotBeStoredSaysSoOnce() {
        QFETCH(QString, opener);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QFETCH(QString, language);
        TinyTmpfs fs(256 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        const QString file = fs.path() + "/preferences.json";
        Stage s([&](PluginRegistry& registry) {
            registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>(file));
        });
        MyApp& app = s.qml.app();
        if (!language.isEmpty()) app.localeProvider().setLanguageTag(language);
        QVERIFY2(s.start(QSize(1180, 820), false), qPrintable(s.qml.errorString()));
        if (!opener.isEmpty()) QVERIFY(s.click(opener));
        QTRY_VERIFY(s.item(control));
        // What `shown` shows: a switch's value, a mark, or a row's text.
        const auto showing = [&]() -> QString {
            QQuickItem* row = s.item(shown);
            if (!row) return QStringLiteral("(not shown)");
            if (row->property("value").isValid()) return row->property("value").toString();
            if (QQuickItem* mark = findVisible(row, "mark")) return mark->property("marked").toString();
            return row->property("text").toString();
        };
        QTRY_VERIFY(s.item(shown));
        const QString storedLooks = showing();
        // The file as it is (none: nothing stored yet).
        const auto onDisk = [&file] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray stored = onDisk();

        QVERIFY(fs.remountReadOnly());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[Preferences\\] preference file not saved: "));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[Preferences\\] a setting was not stored"));
        QVERIFY(s.click(control));
        const QString told = app.catalogue().message("settingNotSavedReadOnly");
        QTRY_VERIFY(app.toasts().messages().contains(told));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QCOMPARE(app.toasts().messages().count(told), 1);
        QCOMPARE(showing(), storedLooks);
        QVERIFY(!s.item("gradualVolumeWarningGotIt"));
        QCOMPARE(onDisk(), stored);
        QVERIFY(!s.shot("settings_not_stored_" + QString(QTest::currentDataTag()).replace(u' ', u'_')).isEmpty());
    }

    void themePage_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void themePage() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        if (language != u"en") s.qml.app().localeProvider().setLanguageTag(language);
        QVERIFY2(s.start(size, false), qPrintable(s.qml.errorString()));
        ThemeProvider& theme = s.qml.app().themeProvider();
        QCOMPARE(theme.theme(), ThemeProvider::AppTheme::Dark);
        QVERIFY(s.click("settings-theme"));
        QTRY_VERIFY(s.item("theme-Blue"));
        QTRY_VERIFY(findVisible(s.item("theme-Dark"), "mark")->property("marked").toBool());
        QVERIFY(!s.shot("settings_theme_dark_" + suffix).isEmpty());

        QVERIFY(s.click("theme-Blue"));
        QCOMPARE(theme.theme(), ThemeProvider::AppTheme::Blue);
        QCOMPARE(s.qml.app().preferenceStore().value("app_theme").toInt(), int(ThemeProvider::AppTheme::Blue));
        QVERIFY(findVisible(s.item("theme-Blue"), "mark")->property("marked").toBool());
        QVERIFY(!findVisible(s.item("theme-Dark"), "mark")->property("marked").toBool());
        QVERIFY(!s.shot("settings_theme_blue_" + suffix).isEmpty());

        // White chosen elsewhere marks neither row.
        theme.setTheme(ThemeProvider::AppTheme::White);
        QTRY_VERIFY(!findVisible(s.item("theme-Blue"), "mark")->property("marked").toBool());
        QVERIFY(!findVisible(s.item("theme-Dark"), "mark")->property("marked").toBool());

        QVERIFY(s.click("theme-Dark"));
        QCOMPARE(theme.theme(), ThemeProvider::AppTheme::Dark);
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("theme-Blue"));
        QTRY_COMPARE(s.valueOf("settings-theme"), s.qml.app().catalogue().message("themeDark"));
    }
};

QTEST_MAIN(TestScreenSettings)
#include "tst_screen_settings.moc"
