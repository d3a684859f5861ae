/*
 * Tests the Discover tab's controller without a window, using a scripted source in place of the
 * player. A tap goes to the controller, which asks the source and reports back through signals
 * that DiscoverStage records in spies. Library, login and folder requests stay suspended until the
 * test answers them, so late answers and repeated taps can be placed exactly. Launch timeouts and
 * delays run on a fake clock that the test advances by hand. DiscoverStage attaches the source but
 * leaves start() to each test, so the source can be changed before the first load.
 */
#include "app_streaming_services.h"
#include "fake_clock.h"
#include "presentation/screens/discover/discover_app_source.h"
#include "presentation/screens/discover/discover_screen_controller.h"
#include "presentation/shell/bottom_chrome_scope.h"
#include <QCoroSignal>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The Discover tab's rules over a player whose answers the test releases one
// by one, on a clock that moves only when the test says so.
namespace {
using Reply = DiscoverAppSource::LibraryReply;

// Text that is not a JSON object parses to an empty object, so a typo in a fixture shows up as
// empty lists and not as a parse error.
Reply library(const QByteArray& json) {
    return Reply{Reply::Kind::Library, {}, StreamingAppsReply::fromJson(QJsonDocument::fromJson(json).object())};
}

// Kugou's entry rules with the account answers the test gives.
class ScriptedKugouEntry final : public StreamingProfileEntry {
public:
    using StreamingProfileEntry::StreamingProfileEntry;
    std::optional<Outcome<bool>> login;  // none: "not available"
    std::optional<Outcome<QString>> text;  // likewise
    int textCalls = 0;
    // Without a scripted answer the base class replies, which gives the tests the real "not
    // available" outcome. The scripted value is not used up and serves every later check.
    QCoro::Task<Outcome<bool>> isSignedIn() override {
        if (!login) co_return co_await StreamingProfileEntry::isSignedIn();
        co_return *login;
    }
    QCoro::Task<Outcome<QString>> badgeText() override {
        // Counted before the fallback, so a request that ends as "not available" is counted too.
        ++textCalls;
        if (!text) co_return co_await StreamingProfileEntry::badgeText();
        co_return *text;
    }
};

// The app's four services, Kugou's scripted.
using DiscoverServices = AppStreamingServicesWithEntry<KugouMusicService, ScriptedKugouEntry>;

class ScriptedDiscoverSource : public DiscoverAppSource {
    Q_OBJECT
public:
    // Only the streaming registry is passed on; the six other services are null. The overrides
    // below answer from plain fields instead, so a newly used base method may need an override
    // here as well.
    explicit ScriptedDiscoverSource(StreamingServiceRegistry& services)
        : DiscoverAppSource(Services{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &services}) {}
    bool online = true;
    bool acceptLaunch = true;
    // The player answers a launch over HTTP: its result comes before the send returns.
    bool resultOverHttp = false;
    std::optional<DeviceEndpointIdentity> who = DeviceEndpointIdentity("mdns", "127.0.0.2", 8080, QString("SN-A"));
    QString zone;
    QString zoneId;
    int libraryCalls = 0;
    QStringList launches;
    bool realtimeSession = true;
    QStringList sessionLog;  // "ensure:" or "release:" and the reason

    bool playerOnline() const override { return online; }
    bool dacMode() const override { return false; }
    std::optional<DeviceEndpointIdentity> identity() const override { return who; }
    QString timeZone() const override { return zone; }
    QString timeZoneId() const override { return zoneId; }
    QCoro::Task<LibraryReply> loadLibrary() override {
        // The number is taken before the wait, which ties each request to its own answer. The loop
        // is needed because one signal wakes every waiter: after answer(1, ...), call 0 wakes,
        // finds nothing under its number and waits again, while call 1 completes.
        const int call = libraryCalls++;
        while (!m_answers.contains(call)) co_await qCoro(this, &ScriptedDiscoverSource::answered);
        co_return m_answers.take(call);
    }
    QCoro::Task<bool> launch(QString appName, QString packageName, bool startRemoteControl) override {
        // Recorded before the outcome is known, so refused launches are in the list too. An entry
        // reads app, package and mode, for example "Tidal||remote" when no package is given.
        launches << appName + u'|' + packageName + u'|' + (startRemoteControl ? "remote" : "none");
        // Emitting before the return makes the result reach the controller while it is still
        // waiting for the send to finish. The controller must cope with a launch that is settled
        // before it was reported as sent.
        if (resultOverHttp && acceptLaunch) emit launchResult(appName, true);
        co_return acceptLaunch;
    }
    QCoro::Task<bool> ensureRealtimeSession(QString reason) override {
        sessionLog << "ensure:" + reason;
        co_return realtimeSession;
    }
    void releaseRealtimeSession(const QString& reason) override { sessionLog << "release:" + reason; }
    void answer(int call, Reply reply) {
        // The answer has to be stored before the signal, because a woken waiter looks for it at
        // once. Processing events afterwards lets queued continuations run, so a test can check
        // the controller right after this call.
        m_answers.insert(call, std::move(reply));
        emit answered();
        QCoreApplication::processEvents();
    }
    std::optional<ApiResult<bool>> login;                // held until set
    std::optional<ApiResult<FolderListResponse>> webDav;  // held until set
    QCoro::Task<ApiResult<bool>> cloudLogin() override {
        while (!login) co_await qCoro(this, &ScriptedDiscoverSource::answered);
        // Takes the answer out while returning it, so one answer serves one request and a later
        // check waits for its own.
        co_return *std::exchange(login, std::nullopt);
    }
    QCoro::Task<ApiResult<FolderListResponse>> webDavRoot() override {
        while (!webDav) co_await qCoro(this, &ScriptedDiscoverSource::answered);
        co_return *std::exchange(webDav, std::nullopt);
    }
    void answerLogin(ApiResult<bool> reply) {
        // The same signal also wakes pending library and WebDAV requests. They find no answer of
        // their own and go back to waiting.
        login = std::move(reply);
        emit answered();
        QCoreApplication::processEvents();
    }
    void answerWebDav(ApiResult<FolderListResponse> reply) {
        webDav = std::move(reply);
        emit answered();
        QCoreApplication::processEvents();
    }
    void switchTo(const QString& sn) {
        // The identity changes before the signal, so whoever handles the signal already reads the
        // new player.
        who = DeviceEndpointIdentity("mdns", "127.0.0.3", 8080, sn);
        emit deviceChanged();
    }

signals:
    void answered();

private:
    QHash<int, Reply> m_answers;
};

// Keeps the order of the rows, so comparing the result checks the sorting as well as the content.
QStringList names(const QVariantList& rows) {
    QStringList out;
    for (const QVariant& r : rows) out << r.toMap().value("appName").toString();
    return out;
}
// Writes each toast as its key with the arguments in brackets, such as "appLaunchTimeout(Tidal)".
// A text that comes from the player has no key and appears as "(busy)".
QStringList toastKeys(const QSignalSpy& spy) {
    QStringList out;
    for (const auto& call : spy) out << call.at(0).toString() + u'(' + call.at(1).toStringList().join(u',') + u')';
    return out;
}

// The order of the members matters: the source refers to the registry in services, the controller
// uses the source, and the spies watch the controller. Destruction runs the other way, so nothing
// outlives what it points to.
struct DiscoverStage {
    FakeClock fakeClock;
    DiscoverServices services;
    ScriptedKugouEntry& kugou = *services.entry;
    ScriptedDiscoverSource source{services.registry};
    DiscoverScreenController controller{fakeClock};
    QSignalSpy toasts{&controller, &DiscoverScreenController::toastRequested};
    QSignalSpy routes{&controller, &DiscoverScreenController::openRouteRequested};
    QSignalSpy remoteScreens{&controller, &DiscoverScreenController::remoteScreenRequested};
    QSignalSpy fullscreenPlayers{&controller, &DiscoverScreenController::fullscreenPlayerRequested};

    DiscoverStage() {
        controller.setSource(&source);
    }
    // Starts and answers the first load with `json`.
    void startWith(const QByteArray& json) {
        controller.start();
        // Starting the controller runs the load up to its first wait, so the counter has already
        // gone up. On a fresh stage it is 1, and the answer goes to call 0.
        source.answer(source.libraryCalls - 1, library(json));
    }
};

// Each group holds a case for the tap tests: Deezer is listed but not installed, Ve-Link is a
// storage link and Apple Music is an in-app service. The install flag is the string "true" or
// "false", not a JSON boolean.
const QByteArray kDiscoverLibrary = R"({"vsn_music_app":[{"app_name":"Apple Music","install":"true"}],
    "stream_app":[{"app_name":"Tidal","install":"true"},{"app_name":"Qobuz","install":"true"},
                  {"app_name":"Spotify","install":"true"},{"app_name":"Deezer","install":"false"},
                  {"app_name":"爱奇艺","install":"true"},{"app_name":"网易云音乐","install":"true"}],
    "netfile_app":[{"app_name":"Ve-Link","install":"true"}]})";
const QByteArray kCloudDrives = R"({"netfile_app":[{"app_name":"百度网盘","install":"true"},{"app_name":"WebDAV","install":"true"}]})";

// The two flags are separate because a reply may count as a success without the player having said
// so. folders(false, true) is that assumed success.
FolderListResponse folders(bool explicitSuccess, bool success, const QString& errorCode = {}, const QString& message = {}) {
    FolderListResponse r;
    r.hasExplicitSuccess = explicitSuccess;
    r.isSuccess = success;
    r.errorCode = errorCode;
    r.message = message;
    return r;
}
}  // namespace

class TestDiscoverScreenController : public QObject {
    Q_OBJECT
private slots:
    // Baidu: the sign-in check runs under its dialog; its answer picks the page or the toast.
    void baiduDriveChecksTheSignInFirst_data() {
        QTest::addColumn<int>("answer");  // 0 signed in, 1 not signed in, 2 time-out, 3 other failure
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("signed in") << 0 << QStringList{"CloudStorageBrowseScreen"} << QStringList{};
        QTest::newRow("not signed in") << 1 << QStringList{} << QStringList{"pleaseLoginBaiduOnDevice()"};
        QTest::newRow("time-out") << 2 << QStringList{} << QStringList{"requestTimeout()"};
        QTest::newRow("failure") << 3 << QStringList{} << QStringList{"checkLoginStatusFailed()"};
    }
    void baiduDriveChecksTheSignInFirst() {
        QFETCH(int, answer);
        DiscoverStage s;
        s.startWith(kCloudDrives);
        s.controller.tapApp(DiscoverScreenController::CloudTab, "百度网盘");
        QCOMPARE(s.controller.checkDialogKey(), QString("checkingLoginStatus"));
        // Must not start another check. The single route or toast expected below would show a
        // doubled reaction, and the one login answer released here serves just one request.
        s.controller.tapApp(DiscoverScreenController::CloudTab, "百度网盘");  // a second tap while it checks
        // Indexed by the answer column of the data rows, so the order here must match the numbers
        // listed there.
        const ApiResult<bool> replies[] = {
            ApiResult<bool>::success(true), ApiResult<bool>::success(false),
            ApiResult<bool>::failure(ApiError::make(ApiError::Kind::ReceiveTimeout, "slow")),
            ApiResult<bool>::failure(ApiError::make(ApiError::Kind::Connection, "refused"))};
        s.source.answerLogin(replies[answer]);
        QVERIFY(s.controller.checkDialogKey().isEmpty());
        QStringList routes;
        for (const auto& call : s.routes) routes << call.at(0).toString();
        QTEST(routes, "routes");
        QTEST(toastKeys(s.toasts), "toasts");
        // The signed-in row shows no toast, so the third argument is checked only when there is
        // one.
        if (!s.toasts.isEmpty()) QCOMPARE(s.toasts.first().at(2).toLongLong(), 2000);
        QVERIFY(s.source.launches.isEmpty());
    }

    // WebDAV: a root the player stated opens the browser; a share not set up
    // says so in the player's words; anything else launches the player's app.
    void webDavReadsItsRootFirst_data() {
        QTest::addColumn<int>("answer");  // 0 stated success, 1 assumed success, 2 not set up, 3 not set up, no text, 4 failure
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QStringList>("launches");
        QTest::newRow("stated") << 0 << QStringList{"CloudStorageBrowseScreen"} << QStringList{} << QStringList{};
        // Differs from the row above only in the missing explicit statement, and that alone sends
        // the tap to the player's app instead of the browser.
        QTest::newRow("assumed") << 1 << QStringList{} << QStringList{} << QStringList{"WebDAV||remote"};
        QTest::newRow("not set up") << 2 << QStringList{} << QStringList{"(Set it up)"} << QStringList{};
        QTest::newRow("not set up, no text")
            << 3 << QStringList{} << QStringList{"(请先在文件应用中配置 WebDAV)"} << QStringList{};
        QTest::newRow("failure") << 4 << QStringList{} << QStringList{} << QStringList{"WebDAV||remote"};
    }
    void webDavReadsItsRootFirst() {
        QFETCH(int, answer);
        DiscoverStage s;
        s.startWith(kCloudDrives);
        s.controller.tapApp(DiscoverScreenController::CloudTab, "WebDAV");
        QCOMPARE(s.controller.checkDialogKey(), QString("loading"));
        // The order follows the answer column. The fourth reply has a single space as its message,
        // which must count as no text, so the built-in hint is shown instead of a blank toast.
        const ApiResult<FolderListResponse> replies[] = {
            ApiResult<FolderListResponse>::success(folders(true, true)),
            ApiResult<FolderListResponse>::success(folders(false, true)),
            ApiResult<FolderListResponse>::success(folders(true, false, "webdav_not_configured", "Set it up")),
            ApiResult<FolderListResponse>::success(folders(true, false, "webdav_not_configured", " ")),
            ApiResult<FolderListResponse>::failure(ApiError::make(ApiError::Kind::Connection, "refused"))};
        s.source.answerWebDav(replies[answer]);
        QVERIFY(s.controller.checkDialogKey().isEmpty());
        QStringList routes;
        for (const auto& call : s.routes) routes << call.at(0).toString();
        QTEST(routes, "routes");
        QTEST(toastKeys(s.toasts), "toasts");
        QTEST(s.source.launches, "launches");
    }

    void webDavNeedsAnOnlinePlayer() {
        DiscoverStage s;
        s.startWith(kCloudDrives);
        // Switched off after the library has loaded, so the row is still listed and it is the tap
        // that meets an offline player. No check dialog may remain.
        s.source.online = false;
        s.controller.tapApp(DiscoverScreenController::CloudTab, "WebDAV");
        QVERIFY(s.controller.checkDialogKey().isEmpty());
        QCOMPARE(toastKeys(s.toasts), QStringList{"deviceNotConnectedPleaseTryAgain()"});
    }

    void aDeviceSwitchDropsTheOldPlayersAnswer() {
        DiscoverStage s;
        s.controller.start();
        QCOMPARE(s.source.libraryCalls, 1);
        QVERIFY(s.controller.loadingLibrary());
        // Another player becomes current while the first load still runs.
        s.source.switchTo("SN-B");
        QCOMPARE(s.source.libraryCalls, 2);
        QVERIFY(s.controller.loadingLibrary());
        // The answers come in reverse order: the new player's load finishes first with Qobuz, then
        // the old player's with Tidal. The late one must be dropped, or the tab would show apps of
        // a player that is no longer current.
        s.source.answer(1, library(R"({"stream_app":[{"app_name":"Qobuz","install":"true"}]})"));
        s.source.answer(0, library(R"({"stream_app":[{"app_name":"Tidal","install":"true"}]})"));
        QCOMPARE(names(s.controller.apps()), QStringList{"Qobuz"});
        QVERIFY(!s.controller.loadingLibrary());

        // The same player announcing itself again changes nothing.
        s.source.emit deviceChanged();
        QCOMPARE(s.source.libraryCalls, 2);
        QCOMPARE(names(s.controller.apps()), QStringList{"Qobuz"});
    }

    void refusalsShowOnlyOnVisibleLoads_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("toast");
        // The unusual capitals are part of the case: this message is recognised as a lost
        // connection and replaced by the app's own toast, while "busy" below is passed through
        // unchanged.
        QTest::newRow("disconnect") << "Device DisConnected" << "deviceNotConnectedPleaseTryAgain()";
        QTest::newRow("player text") << "busy" << "(busy)";
        QTest::newRow("no text") << "" << "getStreamingLibraryFailed()";
    }
    void refusalsShowOnlyOnVisibleLoads() {
        QFETCH(QString, message);
        DiscoverStage s;
        s.controller.start();
        s.source.answer(0, Reply{Reply::Kind::Refused, message, {}});
        QFETCH(QString, toast);
        QCOMPARE(toastKeys(s.toasts), QStringList{toast});
        QCOMPARE(s.toasts.first().at(2).toLongLong(), 1000);

        // A silent refresh that is refused says nothing and keeps what is shown.
        s.controller.reselectTab();
        s.source.answer(1, library(kDiscoverLibrary));
        s.controller.handleTabBecameVisible();
        s.source.answer(2, Reply{Reply::Kind::Refused, message, {}});
        QCOMPARE(s.toasts.size(), 1);
        QCOMPARE(names(s.controller.cloudApps()), QStringList{"Ve-Link"});
        QVERIFY(!s.controller.loadingLibrary());
    }

    void eachLaunchHasItsOwnTimeout() {
        DiscoverStage s;
        s.startWith(kDiscoverLibrary);
        s.controller.tapApp(DiscoverScreenController::AppsTab, "Tidal");
        QCOMPARE(s.source.launches, QStringList{"Tidal||remote"});
        QVERIFY(s.controller.isLaunching("Tidal"));
        QCOMPARE(s.controller.launchDialogApp(), QString("Tidal"));
        // A busy row ignores taps.
        s.controller.tapApp(DiscoverScreenController::AppsTab, "Tidal");
        QCOMPARE(s.source.launches.size(), 1);

        // Tidal was launched at 0 s and Qobuz is tapped at 4 s. With 10 seconds each they are due
        // at 10 s and 14 s, so the 6 seconds added further down end Tidal's wait and leave Qobuz 4
        // more.
        s.fakeClock.advance(4'000);
        s.controller.tapApp(DiscoverScreenController::AppsTab, "Qobuz");
        QCOMPARE(s.controller.launchDialogApp(), QString("Qobuz"));

        // Tidal's time runs out: its mark clears, Qobuz's dialog stays.
        s.fakeClock.advance(6'000);
        QCOMPARE(toastKeys(s.toasts), QStringList{"appLaunchTimeout(Tidal)"});
        // The realtime session held for the unanswered launch is let go.
        QCOMPARE(s.source.sessionLog.mid(0, 2), (QStringList{"ensure:screen_mirroring_start", "ensure:screen_mirroring_start"}));
        QCOMPARE(s.source.sessionLog.last(), QString("release:screen_mirroring_launch_timeout"));
        QVERIFY(!s.controller.isLaunching("Tidal"));
        QVERIFY(s.controller.isLaunching("Qobuz"));
        QCOMPARE(s.controller.launchDialogApp(), QString("Qobuz"));

        // Qobuz's result settles it; its timer never speaks afterwards.
        s.source.emit launchResult("Qobuz", true);
        QVERIFY(!s.controller.isLaunching("Qobuz"));
        QCOMPARE(s.controller.launchDialogApp(), QString());
        // The player's screen opens through its own entry, never by a route name.
        QCOMPARE(s.remoteScreens.size(), 1);
        QVERIFY(s.routes.isEmpty());
        QCOMPARE(toastKeys(s.toasts).last(), QString("appLaunchSuccess(Qobuz)"));
        // A settled launch must stop its timer, not just ignore it. Tidal's has fired and Qobuz's
        // is cancelled, which leaves none.
        QCOMPARE(s.fakeClock.activeTimerCount(), 0);
        // A new launch of the same app is not closed by the settled one's timer (due 4 s in).
        s.controller.tapApp(DiscoverScreenController::AppsTab, "Qobuz");
        s.fakeClock.advance(9'000);
        QCOMPARE(s.toasts.size(), 2);
        s.fakeClock.advance(1'000);
        QCOMPARE(toastKeys(s.toasts).last(), QString("appLaunchTimeout(Qobuz)"));
        QCOMPARE(s.fakeClock.activeTimerCount(), 0);
    }

    void aLaunchWithoutTheRealtimeSessionIsNotSent() {
        DiscoverStage s;
        s.startWith(kDiscoverLibrary);
        // The session is requested before the command is sent, so a refusal must leave no launch
        // in the list and no busy mark or dialog behind.
        s.source.realtimeSession = false;
        s.controller.tapApp(DiscoverScreenController::AppsTab, "Tidal");
        QVERIFY(s.source.launches.isEmpty());
        QVERIFY(!s.controller.isLaunching("Tidal"));
        QCOMPARE(s.controller.launchDialogApp(), QString());
        QCOMPARE(toastKeys(s.toasts), QStringList{"deviceNotConnectedPleaseTryAgain()"});
    }

    void launchOutcomes() {
        DiscoverStage s;
        s.startWith(kDiscoverLibrary);
        // Another component's launch result is not ours.
        s.controller.tapApp(DiscoverScreenController::AppsTab, "Tidal");
        // Results are matched by app name. Even a failure for Qobuz must leave Tidal's launch
        // waiting.
        s.source.emit launchResult("Qobuz", false);
        QVERIFY(s.controller.isLaunching("Tidal"));
        s.source.emit launchResult("Tidal", false);
        QCOMPARE(toastKeys(s.toasts), QStringList{"appLaunchFailedRetry(Tidal)"});
        QCOMPARE(s.controller.launchDialogApp(), QString());

        // Refused: the mark and dialog go at once.
        s.source.acceptLaunch = false;
        s.controller.tapApp(DiscoverScreenController::AppsTab, "Tidal");
        QVERIFY(!s.controller.isLaunching("Tidal"));
        QCOMPARE(toastKeys(s.toasts).last(), QString("sendLaunchCommandFailed()"));

        // Over HTTP the result arrives within the send: the success toast, the remote screen,
        // and for a video app the player after 500 ms.
        s.source.acceptLaunch = true;
        s.source.resultOverHttp = true;
        s.controller.tapApp(DiscoverScreenController::AppsTab, "爱奇艺");
        QVERIFY(!s.controller.isLaunching("爱奇艺"));
        QCOMPARE(s.remoteScreens.size(), 1);
        QVERIFY(s.fullscreenPlayers.isEmpty());
        // Checks both sides of the 500 ms delay: nothing at 499, the player at 500.
        s.fakeClock.advance(499);
        QVERIFY(s.fullscreenPlayers.isEmpty());
        s.fakeClock.advance(1);
        // Over the whole shell, not a page of the tab.
        QCOMPARE(s.fullscreenPlayers.size(), 1);
        QVERIFY(s.routes.isEmpty());
        QCOMPARE(toastKeys(s.toasts).last(), QString("appLaunchSuccess(爱奇艺)"));
        // Runs past the launch timeout to show that the result cancelled it. The three toasts are
        // the failed launch, the refused command and the success.
        s.fakeClock.advance(10'000);
        QCOMPARE(toastKeys(s.toasts).size(), 3);

        // Offline: nothing is sent.
        s.source.online = false;
        s.controller.tapApp(DiscoverScreenController::AppsTab, "Qobuz");
        QCOMPARE(toastKeys(s.toasts).last(), QString("deviceNotConnectedPleaseTryAgain()"));
        // The three are the two Tidal launches and the video app. The refused one counts because
        // it did reach the source; the offline tap did not.
        QCOMPARE(s.source.launches.size(), 3);
    }

    void tapDispatch_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("launch");
        const int apps = DiscoverScreenController::AppsTab;
        QTest::newRow("spotify") << apps << "Spotify" << "appScreenMirroringUnsupported(Spotify)" << "" << "";
        QTest::newRow("not installed") << apps << "Deezer" << "appNotInstalled(Deezer)" << "" << "";
        // This app is launched with an explicit package name, unlike the other rows here that
        // expect a launch or none at all. The middle field of the recorded launch carries it.
        QTest::newRow("netease package") << apps << "网易云音乐" << "" << "" << "网易云音乐|com.netease.cloudmusic.iot|remote";
        QTest::newRow("storage link") << int(DiscoverScreenController::CloudTab) << "Ve-Link" << "" << "VeLinkBrowseScreen" << "";
        QTest::newRow("in-app service") << int(DiscoverScreenController::StreamTab) << "Apple Music" << "" << "AppleMusicPage" << "";
        // A name that is in no list does nothing at all: no toast, no route and no launch.
        QTest::newRow("not listed") << apps << "Kodi" << "" << "" << "";
    }
    void tapDispatch() {
        QFETCH(int, tab);
        QFETCH(QString, app);
        QFETCH(QString, toast);
        QFETCH(QString, route);
        QFETCH(QString, launch);
        DiscoverStage s;
        s.startWith(kDiscoverLibrary);
        s.controller.tapApp(tab, app);
        QCOMPARE(toastKeys(s.toasts), toast.isEmpty() ? QStringList{} : QStringList{toast});
        // An empty string stands for no route, so one column can describe both outcomes. The
        // launch and toast columns work the same way.
        QCOMPARE(s.routes.isEmpty() ? QString() : s.routes.first().at(0).toString(), route);
        QCOMPARE(s.source.launches, launch.isEmpty() ? QStringList{} : QStringList{launch});
        if (!toast.isEmpty())
            QCOMPARE(s.toasts.first().at(2).toLongLong(), app == u"Spotify" ? 2000 : 1000);
    }

    // A service whose page Discover already shows is switched to, never
    // pushed again; Rodaz OvAv is not even launched then.
    void openServicePageIsShownAgain_data() {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("openEntry");
        QTest::addColumn<bool>("reused");
        QTest::newRow("Apple Music open") << "Apple Music" << "com.vessany.vsnapplemusic" << true;
        QTest::newRow("QQ Music open") << "QQ音乐" << "com.vessany.qqmusic" << true;
        QTest::newRow("Rodaz OvAv open") << "RODAZ OvAv" << "com.vessany.kugouhifi" << true;
        QTest::newRow("another service open") << "Apple Music" << "com.vessany.vsncloudmusic" << false;
    }
    void openServicePageIsShownAgain() {
        QFETCH(QString, app);
        QFETCH(QString, openEntry);
        QFETCH(bool, reused);
        DiscoverStage s;
        // The shell starts on tab 0 while Discover is tab 1, so a change of the current index
        // shows that the open page was brought forward.
        MainTabController shell;
        shell.setInitialIndex(0);
        TabRouteDepthObserver discover;
        QObject root, page;
        // The property tells which service the open page belongs to. The last data row puts
        // another service there, and Apple Music must then be pushed as a new page.
        page.setProperty("streamingEntry", openEntry);
        discover.didPush(&root, nullptr);
        discover.didPush(&page, &root);
        shell.setTabObserver(1, &discover);
        BottomChromeScope scope;
        scope.setTabs(&shell);
        QQuickItem discoverPage;
        // The host item's property is the link from the controller to the shell: the scope knows
        // the tabs, and the tabs know the observer with the open page.
        discoverPage.setProperty("bottomChromeScope", QVariant::fromValue<QObject*>(&scope));
        s.controller.setHost(&discoverPage);
        // This time zone adds the QQ音乐 row, which the library below does not contain, so that it
        // can be tapped. The signed-in account set next keeps the sign-in page out of the way.
        s.source.zoneId = "Asia/Shanghai";
        s.kugou.login = Outcome<bool>(true);
        s.startWith(R"({"vsn_music_app":[{"app_name":"Apple Music","install":"true"},{"app_name":"RODAZ OvAv","install":"true"}]})");
        s.controller.tapApp(DiscoverScreenController::StreamTab, app);
        QCOMPARE(shell.currentIndex(), reused ? 1 : 0);
        if (reused) {
            QVERIFY(s.routes.isEmpty());
            QVERIFY(s.source.launches.isEmpty());
            QVERIFY(!s.controller.isLaunching(app));
        } else {
            QCOMPARE(s.routes.size(), 1);
            QCOMPARE(s.routes.first().at(0).toString(), QString("AppleMusicPage"));
        }
    }

    // An in-app service's row stays busy while its page is open.
    void servicePageKeepsItsRowBusyUntilItCloses() {
        DiscoverStage s;
        s.startWith(kDiscoverLibrary);
        auto launching = [&] {
            for (const QVariant& row : s.controller.streamApps())
                if (row.toMap().value("appName").toString() == u"Apple Music") return row.toMap().value("launching").toBool();
            return false;
        };
        s.controller.tapApp(DiscoverScreenController::StreamTab, "Apple Music");
        QCOMPARE(s.routes.size(), 1);
        QVERIFY(launching());
        // The row is still busy, so the tap must not push the page a second time.
        s.controller.tapApp(DiscoverScreenController::StreamTab, "Apple Music");
        QCOMPARE(s.routes.size(), 1);
        s.controller.routeEnded("VeLinkBrowseScreen");  // another page: no change
        QVERIFY(launching());
        s.controller.routeEnded("AppleMusicPage");
        QVERIFY(!launching());
        // A tap after the page has closed opens it again, which shows that the row was really
        // released and not only redrawn.
        s.controller.tapApp(DiscoverScreenController::StreamTab, "Apple Music");
        QCOMPARE(s.routes.size(), 2);
    }

    // Rodaz OvAv starts on the player without its remote screen, then its pages
    // open here for a signed-in account, else only after a sign-in.
    void kugouEntryOpensThroughItsSignIn_data() {
        QTest::addColumn<int>("signedIn");     // 1 yes, 0 no, -1 the check is not available
        QTest::addColumn<int>("loginResult");  // -1 no sign-in page; 1 signed in; 0 closed
        QTest::addColumn<bool>("pageOpens");
        QTest::newRow("signed in") << 1 << -1 << true;
        QTest::newRow("signs in") << 0 << 1 << true;
        QTest::newRow("closes the sign-in") << 0 << 0 << false;
        QTest::newRow("check not available, closes") << -1 << 0 << false;
    }
    void kugouEntryOpensThroughItsSignIn() {
        QFETCH(int, signedIn);
        QFETCH(int, loginResult);
        QFETCH(bool, pageOpens);
        DiscoverStage s;
        QSignalSpy logins(&s.controller, &DiscoverScreenController::signInRequested);
        s.source.zoneId = "Asia/Shanghai";
        // For -1 the answer stays unset and the base class reports the check as not available. The
        // expected result is the sign-in page, the same as for an account that is signed out.
        if (signedIn >= 0) s.kugou.login = Outcome<bool>(signedIn == 1);
        s.startWith(R"({"vsn_music_app":[{"app_name":"Apple Music","install":"true"},{"app_name":"RODAZ OvAv","install":"true"}]})");
        QCOMPARE(names(s.controller.streamApps()).first(), QString("RODAZ OvAv"));
        s.controller.tapApp(DiscoverScreenController::StreamTab, "RODAZ OvAv");
        // "none" in the last field means that the launch asks for no remote control. It is sent
        // before the sign-in is settled, so it is expected in every row, including those where the
        // page does not open.
        QTRY_COMPARE(s.source.launches, QStringList{"RODAZ OvAv|com.vessany.kugouhifi|none"});
        if (loginResult < 0) {
            QTRY_COMPARE(s.routes.size(), 1);
            QCOMPARE(logins.size(), 0);
        } else {
            QTRY_COMPARE(logins.size(), 1);
            QCOMPARE(logins.first().at(0).toString(), QString("KugouLoginPage"));
            QVERIFY(s.routes.isEmpty());
            QVERIFY(s.controller.isLaunching("RODAZ OvAv"));  // busy through the sign-in
            // The row is busy during the sign-in, so a second tap may not launch the app again.
            s.controller.tapApp(DiscoverScreenController::StreamTab, "RODAZ OvAv");
            QCOMPARE(s.source.launches.size(), 1);
            s.controller.signInFinished(loginResult == 1);
            s.controller.signInFinished(true);  // a late second report changes nothing
        }
        QCOMPARE(s.routes.size(), pageOpens ? 1 : 0);
        if (pageOpens) QCOMPARE(s.routes.last().at(0).toString(), QString("KugouMusicPage"));
        // The mark is cleared both when the page opens and when the user closes the sign-in, so an
        // abandoned attempt can be repeated.
        QVERIFY(!s.controller.isLaunching("RODAZ OvAv"));
        QVERIFY(s.toasts.isEmpty());
        QVERIFY(s.remoteScreens.isEmpty());
    }

    // The Rodaz OvAv row carries the service's note while it sends one.
    void kugouBadgeFollowsTheService() {
        DiscoverStage s;
        s.source.zoneId = "Asia/Shanghai";
        const QByteArray library = R"({"vsn_music_app":[{"app_name":"Apple Music","install":"true"},{"app_name":"RODAZ OvAv","install":"true"}]})";
        auto badges = [&] {
            QStringList out;
            for (const QVariant& row : s.controller.streamApps()) out << row.toMap().value("badge").toString();
            return out;
        };
        // The service not built yet: no badge.
        s.startWith(library);
        // The badge text is requested once per library load: 1 after the first load, 2 after the
        // reload below.
        QCOMPARE(s.kugou.textCalls, 1);
        QCOMPARE(badges(), (QStringList{"", "", ""}));  // Rodaz OvAv, Apple Music, QQ Music

        s.kugou.text = Outcome<QString>(QStringLiteral("VIP"));
        s.controller.reselectTab();
        // The leading colons are needed because the local byte array named library hides the
        // helper function.
        s.source.answer(s.source.libraryCalls - 1, ::library(library));
        QCOMPARE(s.kugou.textCalls, 2);
        QCOMPARE(badges(), (QStringList{"VIP", "", ""}));  // only on the Rodaz OvAv row

        // A failed request must clear the earlier "VIP" and not leave an outdated badge on the
        // row.
        s.kugou.text = Outcome<QString>(Failure{OutcomeKind::Failed, "timeout"});
        s.controller.reselectTab();
        s.source.answer(s.source.libraryCalls - 1, ::library(library));
        QCOMPARE(badges(), (QStringList{"", "", ""}));
    }

    void streamTabFollowsThePlayersTimeZone() {
        DiscoverStage s;
        // No time zone is set at first, and the QQ音乐 entry, which the player reports as not
        // installed, stays out of the list.
        s.startWith(R"({"vsn_music_app":[{"app_name":"QQ音乐","install":"false"},{"app_name":"Apple Music","install":"true"}]})");
        QCOMPARE(names(s.controller.streamApps()), QStringList{"Apple Music"});
        QSignalSpy lists(&s.controller, &DiscoverScreenController::listsChanged);
        s.source.zoneId = "Asia/Shanghai";
        // No new library answer is given after this signal. The lists must be rebuilt from the
        // reply already held, with one change signal, and the added row must read as installed
        // although the reply said "false".
        s.source.emit timeZoneChanged();
        QCOMPARE(lists.size(), 1);
        const QVariantList rows = s.controller.streamApps();
        QCOMPARE(names(rows), (QStringList{"Apple Music", "QQ音乐"}));
        QCOMPARE(rows.last().toMap().value("installed").toBool(), true);
    }
};

// No window is opened, so an application without a GUI is enough. An event loop is still needed
// for processEvents and the QTRY macros.
QTEST_GUILESS_MAIN(TestDiscoverScreenController)
#include "tst_discover_screen_controller.moc"
