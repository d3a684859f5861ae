/*
 * Runs the real app window against a fake player and a local HTTPS server, and checks the support
 * page from key press to request bytes. A test builds a Stage, points the app's support service at
 * the server if it expects or forbids requests, opens the page from the settings tab and then
 * works its items by object name. Results are read from three sides: the requests the server kept,
 * the toasts, and the texts and states of the buttons. Cooldowns move by the stage's fake clock,
 * so a minute's wait passes without waiting.
 */
#include "connectable_player.h"
#include "core/log/log_categories.h"
#include "data/services/session/device_session.h"
#include "data/services/support/mobile_support_service.h"
#include "data/services/support/version_service.h"
#include "fake_clock.h"
#include "generated/l10n/qml_catalogue.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/widgets/app_clock.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include "tls_test_server.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include "zip_entries.h"
#include <QFile>

// The support page, reached from the Settings tab over the real root with a
// loopback player; reports go to a loopback HTTPS support host whose
// certificate is pinned, and what arrives there is read back.
namespace {
using QmlItemSearch::awaitTask;

// Secrets written to the diagnostic log before the upload.
const QByteArray kSecretToken = "sekret-token-4711";
const QByteArray kSecretPassword = "hunter2-xyz";

// Loopback goes direct; anything else to a proxy nobody listens on.
class LoopbackOnlyProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        if (QHostAddress(query.peerHostName()).isLoopback()) return {QNetworkProxy::NoProxy};
        return {QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 9)};
    }
};

// The parts of a multipart/form-data body by name.
QMap<QByteArray, QByteArray> formParts(const QByteArray& request) {
    const QByteArray head = request.left(request.indexOf("\r\n\r\n"));
    // The search runs on a lower-case copy because header names and parameters ignore case, but
    // the value is cut from the original, since a boundary is case-sensitive. Both have the same
    // length, so the index fits either. A request without a boundary gives an empty map.
    const qsizetype at = head.toLower().indexOf("boundary=");
    QMap<QByteArray, QByteArray> parts;
    if (at < 0) return parts;
    QByteArray boundary = head.mid(at + 9);
    boundary = boundary.left(boundary.indexOf("\r\n")).trimmed();
    // A boundary may be quoted in the header but never is in the body, so both quotes come off.
    if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray body = TlsTestServer::bodyOf(request);
    qsizetype pos = body.indexOf("--" + boundary);
    while (pos >= 0) {
        // For the boundary "abc" the delimiter line "--abc\r\n" is 3 + 4 = 7 bytes long, and the
        // part begins right after it.
        const qsizetype start = pos + boundary.size() + 4;  // "--" boundary "\r\n"
        const qsizetype next = body.indexOf("\r\n--" + boundary, start);
        // The closing delimiter has no other behind it, so the loop ends here. A part cut off
        // before its delimiter is dropped too.
        if (next < 0) break;
        const QByteArray part = body.mid(start, next - start);
        const qsizetype split = part.indexOf("\r\n\r\n");
        const QByteArray headers = part.left(split);
        // The first match is the field's own name as long as it stands before filename="...",
        // which contains the same characters. The 6 below is the length of name=" with its quote.
        const qsizetype nameAt = headers.indexOf("name=\"");
        const QByteArray name = headers.mid(nameAt + 6, headers.indexOf('"', nameAt + 6) - nameAt - 6);
        // The content is copied byte for byte, so a zip survives. A repeated name would keep only
        // its last part.
        parts.insert(name, part.mid(split + 4));
        // Skips the line break that belongs to the delimiter, so pos again points at the two
        // dashes.
        pos = next + 2;
    }
    return parts;
}

// Every entry of a zip, inflated and joined.
QByteArray unzipAll(const QTemporaryDir& dir, const QByteArray& zipBytes) {
    // The zip reader takes a path, so the bytes go through a file. The name is fixed and the file
    // truncated, so each call replaces the archive before it. If the file cannot be opened the
    // result is empty, which the caller notices by looking for a known log line first.
    const QString path = dir.filePath("uploaded.zip");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    f.write(zipBytes);
    f.close();
    QByteArray all;
    for (const auto& [name, data] : readZipEntries(path)) all += data;
    return all;
}
}  // namespace

class TestScreenMobileFeedback : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Made once in initTestCase and shared by the tests: the server presents this certificate and
    // the app is given its pin file.
    TlsTestIdentity m_identity;
    QString m_pinPath;

    // One app with its player, clock and window, built afresh by each test. Members are destroyed
    // in reverse order, so the app goes before the clock and the player it uses. Call start first:
    // the other helpers need the window.
    struct Stage {
        FakePlayer player;
        // Aligned with the wall clock, so the root's cooldown store (on the
        // system clock) keeps what this clock's page stored. Outlives the page.
        FakeClock clock{1'000'000, QDateTime::currentDateTime()};
        QmlScreenStage qml{QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}};
        QQuickWindow* window = nullptr;

        // Without `connect`, no player is current and none was ever saved.
        bool start(QSize size, bool connect = true) {
            // Set before the player connects or the window opens, so that no early request can
            // leave the machine. Each network manager gets a factory of its own, because
            // QNetworkAccessManager takes ownership of the one it is given.
            qml.app().webNetwork().setProxyFactory(new LoopbackOnlyProxies);
            qml.app().versionService().network().setProxyFactory(new LoopbackOnlyProxies);
            if (!connect) return showShell(size);
            if (!player.start()) return false;
            answerAsConnectablePlayer(player, "SN-FB1", "Den");
            // The player has to be listening and ready to answer before the app connects to its
            // address. Both a refusal and a missing result end the start here.
            if (awaitTask(qml.app().deviceSession().connectToDeviceByIp(player.host())) != std::optional<bool>(true))
                return false;
            return showShell(size);
        }
        bool showShell(QSize size) {
            window = qml.show(QmlScreenStage::mirroringShellWindow(4), size);
            // A failed show leaves the window null, and the check on it comes first because item()
            // reads through the window.
            return window && QTest::qWaitFor([&] { return item("settingsScreen"); }, 10'000);
        }
        // Looked up anew at each call, since leaving and reopening the page replaces its items.
        // Gives null when nothing has that name.
        QQuickItem* item(const QString& name) const { return QmlItemSearch::find(window->contentItem(), name); }
        // Scrolls the nearest flickable above `name` until the item is in view, then presses it.
        bool press(const QString& name) {
            QQuickItem* target = item(name);
            if (!target) return false;
            for (QQuickItem* up = target->parentItem(); up; up = up->parentItem()) {
                if (!up->inherits("QQuickFlickable")) continue;
                // The position is relative to the visible frame, so below 0 is above it and past
                // its height is below it.
                const qreal y = target->mapToItem(up, QPointF(0, 0)).y();
                if (y < 0 || y + target->height() > up->height()) {
                    // Aims to put the item a third of the way down. With contentY 100, the item at
                    // 700 and a frame of 600, this gives 100 + 700 - 200 = 600; if the content is
                    // 1100 high, the bound below makes it 500.
                    const qreal contentY = up->property("contentY").toReal() + y - up->height() / 3;
                    const qreal maxY = qMax<qreal>(0, up->property("contentHeight").toReal() - up->height());
                    up->setProperty("contentY", qBound(qreal(0), contentY, maxY));
                }
                // Only the nearest flickable is moved; one further out keeps its position.
                break;
            }
            return QuickItems::pressWhereDrawn(window, name);
        }
        QObject* controller() const {
            QQuickItem* page = item("mobileFeedbackScreen");
            // Null until the page exists and has its controller, which openPage waits for.
            return page ? page->property("controller").value<QObject*>() : nullptr;
        }
        // Opens the page from the Settings tab, its controller on this stage's clock.
        bool openPage() {
            QQuickItem* row = item("settings-feedback");
            if (!row) return false;
            // Stays in scope until the controller has been created, so that the page picks up this
            // clock and not the system's.
            const AppClock served(clock);
            // A press can fail while the tab is still settling, so it is repeated. The page being
            // there also counts, as an earlier press may have opened it and covered the row.
            if (!QTest::qWaitFor([&] { return press("settings-feedback") || item("mobileFeedbackScreen"); }, 5000))
                return false;
            return QTest::qWaitFor([&] { return controller() != nullptr; }, 5000);
        }
        // Writes the property directly, without focus or key events, and needs the field to exist.
        void setText(const QString& field, const QString& text) { item(field)->setProperty("text", text); }
        QString buttonText(const QString& name) const { return item(name)->property("text").toString(); }
        bool toastShown(const QString& text) {
            return QTest::qWaitFor([&] { return qml.app().toasts().messages().contains(text); }, 5000);
        }
        // Steps one second at a time so that a timer due each second gets every tick, not one
        // large jump. The events are then processed to let the page catch up before its texts are
        // read.
        void advanceSeconds(int seconds) {
            for (int i = 0; i < seconds; ++i) clock.advance(1000);
            QCoreApplication::processEvents();
        }
        QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
    };

private slots:
    void initTestCase() {
        // Skipping here skips every test of the class, since none can serve HTTPS without a
        // backend.
        if (!QSslSocket::supportsSsl()) QSKIP("no TLS backend");
        // The certificate is issued for the same address that the tests pass to setEndpoint.
        m_identity = TlsTestIdentity::make(m_dir, "127.0.0.1");
        m_pinPath = m_identity.writePinFile(m_dir, "support.der.b64");
    }

    void reportWithLogThenCooldowns_data() { QmlScreenStage::addWindowSizes(); }
    void reportWithLogThenCooldowns() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        // Declared before the stage, so the server is still there when the app is torn down.
        TlsTestServer support(m_identity);
        // Both the report and the log upload get this one answer, so its ids turn up in the second
        // request and in the toast.
        support.body = R"({"success":true,"feedback_id":"fb-7","ticket_no":"T-42"})";
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.qml.errorString()));
        MyApp& app = s.qml.app();
        app.support().setEndpoint("127.0.0.1", support.serverPort(), m_pinPath);
        // Logged before the upload so that the archive must contain the line. Its tag proves the
        // log was packed, and the two values prove the redaction.
        qCInfo(lcSupport).noquote() << "[FeedbackTest] access_token=" + kSecretToken + " password=" + kSecretPassword;

        QVERIFY(s.openPage());
        QTRY_COMPARE(s.buttonText("feedbackSubmit"), QString("Submit feedback"));
        QCOMPARE(s.buttonText("feedbackUploadLogs"), QString("Upload diagnostic logs only"));
        QVERIFY(!s.shot("feedback_page_" + suffix).isEmpty());

        // Nine characters after trimming are refused before anything is sent.
        s.setText("feedbackDescription", "  123456789  ");
        QVERIFY(s.press("feedbackSubmit"));
        QVERIFY(s.toastShown("Enter at least 10 characters"));
        QVERIFY(support.requests.isEmpty());

        // Ten are sent: the report, then the log archive that names it.
        s.setText("feedbackDescription", " 1234567890 ");
        s.setText("feedbackContact", "me@example.org");
        QVERIFY(s.press("feedbackSubmit"));
        // The order is fixed: the log upload needs the feedback_id that comes back with the
        // report.
        QTRY_COMPARE_WITH_TIMEOUT(support.requests.size(), 2, 15000);
        const QByteArray feedback = support.requests.at(0);
        QVERIFY(feedback.startsWith("POST /api/mobile-app/feedback "));
        const QJsonObject report = QJsonDocument::fromJson(TlsTestServer::bodyOf(feedback)).object();
        QCOMPARE(report.value("content").toString(), QString("1234567890"));
        QCOMPARE(report.value("category").toString(), QString("functional_issue"));
        QCOMPARE(report.value("contact").toString(), QString("me@example.org"));
        QVERIFY(!report.value("device_identifier").toString().isEmpty());

        const QByteArray logs = support.requests.at(1);
        QVERIFY(logs.startsWith("POST /api/mobile-app/logs "));
        QVERIFY(logs.toLower().contains("content-type: multipart/form-data"));
        const auto parts = formParts(logs);
        QCOMPARE(parts.value("feedback_id"), QByteArray("fb-7"));
        // Both requests have to speak for the same player.
        QCOMPARE(parts.value("device_identifier"), report.value("device_identifier").toString().toUtf8());
        QVERIFY(parts.contains("file"));
        const QByteArray archived = unzipAll(m_dir, parts.value("file"));
        // Checked before the secrets, because an empty or unreadable archive would pass the checks
        // below without proving anything.
        QVERIFY2(archived.contains("[FeedbackTest] access_token="), "the log went out with the report");
        // Nothing the redactor knows leaves the machine, packed or not.
        for (const QByteArray& secret : {kSecretToken, kSecretPassword}) {
            QVERIFY(!archived.contains(secret));
            QVERIFY(!logs.contains(secret));
            QVERIFY(!feedback.contains(secret));
        }

        QVERIFY(s.toastShown("Feedback submitted. Reference: T-42"));
        QTRY_COMPARE(s.item("feedbackDescription")->property("text").toString(), QString());
        QCOMPARE(s.buttonText("feedbackSubmit"), QString("Submitted \u00B7 Try again in 60s"));
        QVERIFY(!s.item("feedbackSubmit")->isEnabled());
        QVERIFY(!s.shot("feedback_cooldown_" + suffix).isEmpty());
        // One tick a second; the last second shows 1, the next one frees the button.
        s.advanceSeconds(59);
        // 60 - 59 leaves 1000 ms, shown as 1 + 1 = 2. One more second leaves 0 ms and shows 1, and
        // the one after that is a full second past the end and frees the button.
        QCOMPARE(s.buttonText("feedbackSubmit"), QString("Submitted \u00B7 Try again in 2s"));
        // The log went out with the report, so its own button waits as well, but without the
        // "Submitted" part.
        QCOMPARE(s.buttonText("feedbackUploadLogs"), QString("Try again in 2s"));
        s.advanceSeconds(1);
        QCOMPARE(s.buttonText("feedbackSubmit"), QString("Submitted \u00B7 Try again in 1s"));
        QVERIFY(!s.item("feedbackSubmit")->isEnabled());
        s.advanceSeconds(1);
        QCOMPARE(s.buttonText("feedbackSubmit"), QString("Submit feedback"));
        QVERIFY(s.item("feedbackSubmit")->isEnabled());

        // The log alone: a receipt to confirm, and no report id.
        QVERIFY(s.press("feedbackUploadLogs"));
        QTRY_COMPARE_WITH_TIMEOUT(support.requests.size(), 3, 15000);
        QVERIFY(!formParts(support.requests.at(2)).contains("feedback_id"));
        QTRY_VERIFY(s.item("feedbackTicketText"));
        QCOMPARE(s.item("feedbackTicketText")->property("text").toString(), QString("Feedback submitted. Reference: T-42"));
        QVERIFY(!s.shot("feedback_log_receipt_" + suffix).isEmpty());
        QVERIFY(s.press("feedbackTicketConfirm"));
        QTRY_VERIFY(!s.item("feedbackTicketText"));
        // The log's wait starts with the upload and not with the confirmation, and the stage's
        // clock has not moved since, so all 60 seconds are left.
        QCOMPARE(s.buttonText("feedbackUploadLogs"), QString("Try again in 60s"));

        // A refusal that asks for 300 s: its wait is shown, the button holds 60 s.
        support.status = 429;
        support.body = R"({"error":"rate_limited","retry_after_seconds":300})";
        s.setText("feedbackDescription", "It stops after every song.");
        QVERIFY(s.press("feedbackSubmit"));
        QVERIFY(s.toastShown("Try again in 300s"));
        // Two requests for the first report, one for the log alone and one for this report: after
        // a refusal no log follows.
        QCOMPARE(support.requests.size(), 4);
        QTRY_COMPARE(s.buttonText("feedbackSubmit"), QString("Try again in 60s"));
        // A refused report keeps its text so that the user can send it again.
        QCOMPARE(s.item("feedbackDescription")->property("text").toString(), QString("It stops after every song."));

        // Leaving and coming back keeps the cooldown.
        QVERIFY(s.press("backButton"));
        // Waits until the old page is gone, so that what is read next comes from a new one.
        QTRY_VERIFY(!s.item("mobileFeedbackScreen"));
        QVERIFY(s.openPage());
        // Only the start of the text is compared. The number may differ, as the cooldown is kept
        // by a store on the system clock while the page runs on the fake one.
        QTRY_VERIFY(s.buttonText("feedbackSubmit").startsWith("Try again in "));
        QVERIFY(!s.item("feedbackSubmit")->isEnabled());
        QVERIFY(!s.shot("feedback_reopened_" + suffix).isEmpty());
    }

    // Another problem type from the drop-down and the log switched off: the
    // report alone goes out, filed under the type chosen.
    void chosenTypeWithoutLog() {
        TlsTestServer support(m_identity);
        support.body = R"({"success":true,"feedback_id":"fb-8","ticket_no":"T-43"})";
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.qml.errorString()));
        s.qml.app().support().setEndpoint("127.0.0.1", support.serverPort(), m_pinPath);
        QVERIFY(s.openPage());
        QTRY_COMPARE(s.buttonText("feedbackSubmit"), QString("Submit feedback"));

        QQuickItem* menu = s.item("feedbackCategory");
        auto* list = menu->property("popup").value<QObject*>();
        // Presses only while the list is hidden, because a press on an open drop-down would close
        // it again. Each round allows a second for "opened", which comes true only when the
        // opening transition is over.
        QVERIFY(QTest::qWaitFor([&] {
            if (!list->property("visible").toBool()) s.press("feedbackCategory");
            return QTest::qWaitFor([&] { return list->property("opened").toBool(); }, 1000);
        }, 10'000));
        QQuickItem* suggestion = nullptr;
        // The list view returns only items it has created, so the popup must be open by now. The
        // text is checked before the click, so a changed order of types fails here and not later
        // at the category.
        QMetaObject::invokeMethod(list->property("contentItem").value<QObject*>(), "itemAtIndex",
                                  Q_RETURN_ARG(QQuickItem*, suggestion), Q_ARG(int, 3));
        QVERIFY(suggestion);
        QCOMPARE(suggestion->property("text").toString(), QString("Suggestion"));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QmlItemSearch::pointIn(suggestion, 0.5));
        QTRY_COMPARE(menu->property("displayText").toString(), QString("Suggestion"));

        QVERIFY(s.item("feedbackAttachLogs")->property("checked").toBool());
        QVERIFY(s.press("feedbackAttachLogs"));
        // Read from the controller and not from the switch, to show that the change reached the
        // value the report is sent with.
        QTRY_VERIFY(!s.controller()->property("attachLogs").toBool());

        s.setText("feedbackDescription", "Add a sleep timer, please.");
        QVERIFY(s.press("feedbackSubmit"));
        QVERIFY(s.toastShown("Feedback submitted. Reference: T-43"));
        // The toast has come by now, so the action is over and a log request would already have
        // been counted.
        QCOMPARE(support.requests.size(), 1);
        const QJsonObject report = QJsonDocument::fromJson(TlsTestServer::bodyOf(support.requests.at(0))).object();
        QCOMPARE(report.value("category").toString(), QString("suggestion"));
        // No log went out, so none is held back.
        QCOMPARE(s.buttonText("feedbackUploadLogs"), QString("Upload diagnostic logs only"));
        QVERIFY(s.item("feedbackUploadLogs")->isEnabled());
    }

    // Tab leaves the description for the contact field, Shift+Tab for the category
    // above it; neither types a tab character.
    void tabMovesThroughTheDescription() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.qml.errorString()));
        QVERIFY(s.openPage());
        QTRY_COMPARE(s.buttonText("feedbackSubmit"), QString("Submit feedback"));
        QQuickItem* description = s.item("feedbackDescription");
        // Key clicks go to the window and from there to the item with focus, so focus is given
        // first and waited for.
        description->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(description->hasActiveFocus());
        QTest::keyClick(s.window, Qt::Key_A);
        QTest::keyClick(s.window, Qt::Key_B);
        // Some text is typed first, so that an inserted tab would show up as a difference from
        // "ab".
        QTRY_COMPARE(description->property("text").toString(), QString("ab"));
        QTest::keyClick(s.window, Qt::Key_Tab);
        QTRY_VERIFY(s.item("feedbackContact")->hasActiveFocus());
        QCOMPARE(description->property("text").toString(), QString("ab"));
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so both are sent.
        QTest::keyClick(s.window, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(description->hasActiveFocus());
        QTest::keyClick(s.window, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(s.item("feedbackCategory")->hasActiveFocus());
        QCOMPARE(description->property("text").toString(), QString("ab"));
    }

    // The wheel over the description scrolls the page while the field has nothing to
    // scroll, and the field once the report outgrows its frame.
    void wheelOverTheDescription_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("moves");
        QTest::newRow("empty field: the page") << 0 << "page";
        QTest::newRow("report of 30 lines: the field") << 30 << "field";
    }
    void wheelOverTheDescription() {
        QFETCH(int, lines);
        QFETCH(QString, moves);
        Stage s;
        // A low window: the page is taller than it.
        QVERIFY2(s.start(QSize(910, 472)), qPrintable(s.qml.errorString()));
        QVERIFY(s.openPage());
        QTRY_COMPARE(s.buttonText("feedbackSubmit"), QString("Submit feedback"));
        QStringList report;
        // With 0 lines the list stays empty and joins to an empty text, which leaves the field
        // with nothing to scroll.
        for (int i = 0; i < lines; ++i) report << QStringLiteral("line %1").arg(i + 1);
        s.setText("feedbackDescription", report.join(u'\n'));
        QQuickItem* page = s.item("feedbackScroller");
        QQuickItem* text = s.item("feedbackDescription");
        // The view that scrolls the field's text.
        QQuickItem* field = text->parentItem();
        while (field && !field->inherits("QQuickFlickable")) field = field->parentItem();
        QVERIFY(field && field != page);
        QQuickItem* moved = moves == QLatin1String("page") ? page : field;
        QQuickItem* still = moved == page ? field : page;
        // The field's middle in sight, as a user points at it.
        QTRY_VERIFY(field->height() > 0 && field->mapToScene(QPointF(0, field->height() / 2)).y() < s.window->height());
        // Position changes still running from the opening or the new text would be mistaken for
        // the wheel's effect.
        QVERIFY(QuickItems::waitAtRest(s.window));
        ScreenProbe::wheel(s.window, field, -2);
        // A clear movement is asked of one view and exactly none of the other, so a wheel turn
        // shared between the two fails.
        QTRY_VERIFY(moved->property("contentY").toReal() > 10);
        QCOMPARE(still->property("contentY").toReal(), 0.0);
    }

    // No player to speak for: both actions say so, nothing is sent and no wait starts.
    void noPlayerKnown() {
        TlsTestServer support(m_identity);
        Stage s;
        QVERIFY2(s.start(QSize(420, 860), false), qPrintable(s.qml.errorString()));
        // The endpoint is set although nothing should be sent, so that a request made in error
        // would be seen by the server.
        s.qml.app().support().setEndpoint("127.0.0.1", support.serverPort(), m_pinPath);
        QVERIFY(s.openPage());
        QTRY_COMPARE(s.buttonText("feedbackSubmit"), QString("Submit feedback"));
        const QString required = "Connect a supported Vessany device before sending feedback.";

        s.setText("feedbackDescription", "The app never finds my player.");
        QVERIFY(s.press("feedbackSubmit"));
        QVERIFY(s.toastShown(required));
        // The button comes back with its plain label and the text stays in the field: this answer
        // starts no cooldown.
        QTRY_VERIFY(s.item("feedbackSubmit")->isEnabled());
        QCOMPARE(s.buttonText("feedbackSubmit"), QString("Submit feedback"));
        QCOMPARE(s.item("feedbackDescription")->property("text").toString(), QString("The app never finds my player."));

        // Both actions give the same message, so the first toast has to be gone before the second
        // press; otherwise toastShown would find the old one.
        QTRY_VERIFY_WITH_TIMEOUT(!s.qml.app().toasts().messages().contains(required), 15000);
        QVERIFY(s.press("feedbackUploadLogs"));
        QVERIFY(s.toastShown(required));
        QTRY_VERIFY(s.item("feedbackUploadLogs")->isEnabled());
        QCOMPARE(s.buttonText("feedbackUploadLogs"), QString("Upload diagnostic logs only"));
        QVERIFY(support.requests.isEmpty());

        // The page follows a right-to-left language at once.
        s.qml.app().localeProvider().setLanguageTag("ar");
        const QString submitAr = s.qml.app().catalogue().message("feedbackSubmit");
        // Guards the comparison below: if the catalogue fell back to English, an unchanged page
        // would pass it.
        QVERIFY(submitAr != u"Submit feedback");
        QTRY_COMPARE(s.buttonText("feedbackSubmit"), submitAr);
        QVERIFY(!s.shot("feedback_page_ar_420x860").isEmpty());
    }

    // The platform takes the report but refuses its log: the report counts as
    // sent, the message names both, and each action keeps its own wait.
    void logRefusedAfterReport() {
        TlsTestServer support(m_identity);
        support.body = R"({"success":true,"feedback_id":"fb-9","ticket_no":"T-44"})";
        // Switches the server to a refusal once a request has been read. The test relies on the
        // first answer being settled by then, so that the report succeeds and the log upload is
        // refused.
        connect(&support, &TlsTestServer::requestRead, &support, [&support] {
            // The status is 400 here and 429 in the earlier test, yet both lead to the "Try again"
            // wording: the code in the body decides.
            support.status = 400;
            support.body = R"({"error":"rate_limited","retry_after_seconds":30})";
        });
        Stage s;
        QVERIFY2(s.start(QSize(420, 860)), qPrintable(s.qml.errorString()));
        s.qml.app().support().setEndpoint("127.0.0.1", support.serverPort(), m_pinPath);
        QVERIFY(s.openPage());
        QTRY_COMPARE(s.buttonText("feedbackSubmit"), QString("Submit feedback"));

        s.setText("feedbackDescription", "Playback skips at 3:10.");
        s.setText("feedbackContact", "me@example.org");
        QVERIFY(s.press("feedbackSubmit"));
        QTRY_COMPARE_WITH_TIMEOUT(support.requests.size(), 2, 15000);
        QVERIFY(s.toastShown("Feedback T-44 was saved, but its log attachment failed: Try again in 30s"));
        QTRY_COMPARE(s.item("feedbackDescription")->property("text").toString(), QString());
        // The contact is cleared along with the description, since the report itself was accepted.
        QCOMPARE(s.item("feedbackContact")->property("text").toString(), QString());
        QCOMPARE(s.buttonText("feedbackSubmit"), QString("Submitted \u00B7 Try again in 60s"));
        // A wait shorter than the cap counts its last second like any other: 30 s shows 31 first.
        QCOMPARE(s.buttonText("feedbackUploadLogs"), QString("Try again in 31s"));
        QVERIFY(!s.item("feedbackUploadLogs")->isEnabled());
        QVERIFY(!s.shot("feedback_log_refused_420x860").isEmpty());
        // After 31 seconds the log's wait of 30 is a full second past its end and its button is
        // free. The report's has 60 - 31 = 29 seconds left and shows 30.
        s.advanceSeconds(31);
        QCOMPARE(s.buttonText("feedbackUploadLogs"), QString("Upload diagnostic logs only"));
        QCOMPARE(s.buttonText("feedbackSubmit"), QString("Submitted \u00B7 Try again in 30s"));
    }
};

// Needs the full GUI application, unlike tests of rules alone, because real windows are shown and
// clicked.
QTEST_MAIN(TestScreenMobileFeedback)
#include "tst_screen_mobile_feedback.moc"
