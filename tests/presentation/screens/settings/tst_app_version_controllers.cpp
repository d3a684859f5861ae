/*
 * Tests how the settings screen and the version page show the installed version and the result of
 * an update check. Both controllers take a ScriptedVersionSource, whose coroutines answer from
 * plain fields the test sets beforehand. start() reads the version and runs a silent check, and
 * later checks are triggered by hand. Results arrive through coroutines, so tests wait with the
 * QTRY macros, and a held check lets them look at the state in between.
 */
#include "presentation/screens/settings/app_version_page_controller.h"
#include "presentation/screens/settings/app_version_source.h"
#include "presentation/screens/settings/settings_screen_controller.h"
#include "providers/theme_provider.h"
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>
#include <coroutine>
#include <memory>

namespace {
using Installed = SettingsScreenController::InstalledVersion;
using Row = SettingsScreenController::VersionRow;

// Answers when the test releases it, so a check can outlive its screen.
class ScriptedVersionSource : public AppVersionSource {
    Q_OBJECT
public:
    // The overrides below use nothing from the base's two pointers, so null is enough.
    ScriptedVersionSource() : AppVersionSource(nullptr, nullptr) {}
    // Left empty, the installed version counts as unreadable.
    std::optional<QString> version;
    bool newer = false;
    bool fails = false;
    bool forced = false;
    bool holdChecks = false;
    // Goes up before any wait, so a test can tell that a check has begun while its answer is still
    // held.
    int checks = 0;

    QCoro::Task<std::optional<Installed>> installed() override {
        if (!version) co_return std::nullopt;
        co_return Installed{*version, QStringLiteral("7")};
    }
    QCoro::Task<UpdateCheck> checkForUpdate(QString) override {
        ++checks;
        // A signal is not stored: release() resumes only checks already waiting here, so call it
        // after the count has gone up. holdChecks is read before the wait, but the result fields
        // after it, so those can still change while a check is held.
        if (holdChecks) co_await qCoro(this, &ScriptedVersionSource::released);
        UpdateCheck check;
        // A failure wins over newer when both are set.
        check.kind = fails ? UpdateCheck::Kind::failed : newer ? UpdateCheck::Kind::newer : UpdateCheck::Kind::latest;
        check.error = fails ? QStringLiteral("Server returned error") : QString();
        check.data = newer ? QVariantMap{{"version", "1.3.0"}} : QVariantMap{};
        check.forced = forced;
        co_return check;
    }
    void release() { emit released(); }

signals:
    void released();
};
}  // namespace

class TestAppVersionControllers : public QObject {
    Q_OBJECT

private slots:
    // An available update wins over the state of the installed version. Otherwise a known version
    // gives literal text with an empty key, and the other two states give a translation key with
    // empty text.
    void versionRow_data() {
        QTest::addColumn<bool>("newVersion");
        // The state travels as int and is cast back in the test, so the enum needs no meta-type of
        // its own.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("reading") << false << int(Installed::reading) << "settingsVersionLoading" << "";
        QTest::newRow("read") << false << int(Installed::known) << "" << "v1.0.0";
        QTest::newRow("unreadable") << false << int(Installed::unreadable) << "settingsVersionUnknown" << "";
        QTest::newRow("newer over read") << true << int(Installed::known) << "versionStatusNewAvailable" << "";
        QTest::newRow("newer over unreadable") << true << int(Installed::unreadable) << "versionStatusNewAvailable" << "";
    }
    void versionRow() {
        QFETCH(bool, newVersion);
        QFETCH(int, state);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // The extra parentheses keep the comma inside Row{key, text} from splitting the macro's
        // arguments.
        QCOMPARE(SettingsScreenController::versionRow(newVersion, Installed(state), QStringLiteral("1.0.0")), (Row{key, text}));
    }

    void themeNames() {
        QCOMPARE(SettingsScreenController::themeNameKey(int(ThemeProvider::AppTheme::Blue)), QString("themeBlue"));
        QCOMPARE(SettingsScreenController::themeNameKey(int(ThemeProvider::AppTheme::White)), QString("themeWhite"));
        QCOMPARE(SettingsScreenController::themeNameKey(int(ThemeProvider::AppTheme::Dark)), QString("themeDark"));
    }

    // Read first, then the silent check; a later check that finds nothing newer clears the dot.
    void readsThenChecks() {
        ScriptedVersionSource source;
        source.version = QStringLiteral("2.3.4");
        source.newer = true;
        SettingsScreenController controller;
        controller.setVersionSource(&source);
        // Before start() nothing has been read, so the row shows the loading key.
        QCOMPARE(controller.versionTextKey(), QString("settingsVersionLoading"));
        controller.start();
        QTRY_VERIFY(controller.newVersionAvailable());
        QCOMPARE(controller.versionTextKey(), QString("versionStatusNewAvailable"));
        QCOMPARE(source.checks, 1);

        // The same source now reports no update, so the second check must take back the first
        // one's result and let the installed version show again.
        source.newer = false;
        controller.checkForUpdateSilently();
        QTRY_VERIFY(!controller.newVersionAvailable());
        QCOMPARE(controller.versionTextKey(), QString());
        QCOMPARE(controller.versionText(), QString("v2.3.4"));
    }

    void unreadableVersionStillChecks() {
        ScriptedVersionSource source;
        SettingsScreenController controller;
        controller.setVersionSource(&source);
        controller.start();
        // version was left empty, so this proves that a failed read doesn't stop the check. The
        // check finds nothing newer, which leaves the unknown-version key on show.
        QTRY_COMPARE(source.checks, 1);
        QCOMPARE(controller.versionTextKey(), QString("settingsVersionUnknown"));
    }

    // A check that answers after its screen went writes nothing.
    void lateAnswerAfterTheScreenWent() {
        ScriptedVersionSource source;
        source.version = QStringLiteral("1.0.0");
        source.newer = true;
        source.holdChecks = true;
        auto controller = std::make_unique<SettingsScreenController>();
        controller->setVersionSource(&source);
        controller->start();
        // The count rises and the wait begins without a return to the event loop, so once this
        // passes the check is listening for release().
        QTRY_COMPARE(source.checks, 1);
        // Destroys the controller with its check still pending. The source is declared earlier and
        // stays alive to answer it.
        controller.reset();
        source.release();
        // Lets any queued continuation run. There is no value left to compare: the test passes if
        // resuming without the controller does no harm.
        QCoreApplication::processEvents();
    }

    // The version page: opening shows version and build; the tap checks and answers.
    void versionPageChecks_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<QString>("toastKey");
        QTest::addColumn<QString>("toastArgument");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("refused") << true << false << "appVersionCheckFailed" << false << "appVersionCheckFailedWithError"
                                 << "Server returned error" << false;
        QTest::newRow("latest") << false << false << "appVersionAlreadyLatest" << false << "appVersionAlreadyLatest" << ""
                                << false;
        QTest::newRow("newer") << false << true << "appVersionNewAvailable" << true << "" << "" << true;
    }
    void versionPageChecks() {
        QFETCH(bool, fails);
        QFETCH(bool, newer);
        QFETCH(QString, status);
        QFETCH(bool, dot);
        QFETCH(QString, toastKey);
        QFETCH(QString, toastArgument);
        QFETCH(bool, dialog);
        ScriptedVersionSource source;
        source.version = QStringLiteral("1.2.0");
        AppVersionPageController page;
        page.setVersionSource(&source);
        QSignalSpy toasts(&page, &AppVersionPageController::toastRequested);
        QSignalSpy dialogs(&page, &AppVersionPageController::updateDialogRequested);
        page.start();
        QTRY_COMPARE(source.checks, 1);
        QTRY_COMPARE(page.versionText(), QString("v1.2.0 (7)"));
        QVERIFY(toasts.isEmpty() && dialogs.isEmpty());  // the silent check says nothing

        // Set only after the silent check has finished, so that one found nothing and just the
        // tapped check sees these values.
        source.fails = fails;
        source.newer = newer;
        source.holdChecks = true;
        page.checkForUpdate();
        page.checkForUpdate();  // a second tap while checking starts nothing
        // One silent check plus one tap makes 2. A second tap that got through would make 3, which
        // the last comparison would also catch.
        QTRY_COMPARE(source.checks, 2);
        QVERIFY(page.checking());
        QCOMPARE(page.statusKey(), QString("appVersionChecking"));
        source.release();
        QTRY_COMPARE(page.statusKey(), status);
        QCOMPARE(page.newVersionAvailable(), dot);
        QCOMPARE(toasts.size(), toastKey.isEmpty() ? 0 : 1);
        if (!toastKey.isEmpty()) QCOMPARE(toasts.first(), (QVariantList{toastKey, toastArgument}));
        QCOMPARE(dialogs.size(), dialog ? 1 : 0);
        // In the "newer" row checking() stays true until updateDialogClosed(). In the other rows
        // it is already false, and the close call that follows must leave it so.
        QCOMPARE(page.checking(), dialog);  // checking lasts while the dialog is open
        page.updateDialogClosed();
        QVERIFY(!page.checking());
        QCOMPARE(source.checks, 2);
    }

    void versionPageUnreadableVersion() {
        ScriptedVersionSource source;
        AppVersionPageController page;
        page.setVersionSource(&source);
        page.start();
        // The unreadable version and the check result are reported separately: the page marks the
        // version unknown and still reaches the already-latest status.
        QTRY_VERIFY(page.versionUnknown());
        QTRY_COMPARE(page.statusKey(), QString("appVersionAlreadyLatest"));
    }
};

// The .moc include after this covers both Q_OBJECT classes defined here, the scripted source and
// the test; the source's released() signal depends on it.
QTEST_MAIN(TestAppVersionControllers)
#include "tst_app_version_controllers.moc"
