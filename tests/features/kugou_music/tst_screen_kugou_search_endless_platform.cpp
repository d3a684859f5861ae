#include "data/services/preferences/secure_credential_store.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "fake_clock.h"
#include "hostile_tls_platform.h"
#include "kugou_search_page_stage.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include <QTest>
#include <memory>

// Kugou's own search page over the real root and the fake player, its open
// platform one that streams without end: an endless JSON list, or a few bytes
// at a time for ever. The page ends in the failure's words with Retry within
// the platform client's deadline on the service's fake clock, and the app's
// player poll goes on meanwhile: between every two ticks of that clock the
// player sees another progress poll.
namespace kugou_endless_platform_test {
using Mode = HostileTlsPlatform::Mode;
using kugou_search_page_screen::SearchPageStage;

struct Stage {
    // Kugou waits on `clock`; the root and its player poll keep their own.
    FakeClock clock;
    HostileTlsPlatform platform;
    SecureCredentialStore credentials{QStringLiteral("VessanyHomeTest"), false};
    std::unique_ptr<StreamingServiceSettings> settings;  // outlive the root, whose registry holds the service
    std::unique_ptr<StreamingService> original;
    SearchPageStage shell;

    explicit Stage(Mode mode) : platform(mode) {}

    bool start() {
        if (!platform.start() || !shell.serveHandshake("SN-KE")) return false;
        shell.favorites.install(shell.player);
        shell.favorites.apps = QJsonArray{QJsonObject{{"app_name", "酷狗音乐"}, {"install", "true"}}};
        MyApp& app = shell.screen.app();
        app.preferenceStore().setValue(KugouMusicSettings::kApiHost, platform.url().authority());
        settings = std::make_unique<StreamingServiceSettings>(app.preferenceStore());
        settings->declare(KugouMusicSettings::keys());
        auto service = std::make_unique<KugouMusicService>(
            KugouMusicService::Links{app.api(), clock, *settings, app.preferenceStore(), credentials});
        service->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        shell.service = service.get();
        original = app.streamingServices().replace(std::move(service));
        return original && shell.showAndConnect();
    }
    bool failureShown() const {
        QQuickItem* retry = shell.item("kugou-search-retry");
        return retry && retry->isVisible();
    }
    int polls() const { return shell.player.requestCount("/music/progress"); }
};
}  // namespace kugou_endless_platform_test

using namespace kugou_endless_platform_test;

class TestScreenKugouSearchEndlessPlatform : public QObject {
    Q_OBJECT

private slots:
    void failsInTimeWhileThePlayerPollGoesOn_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("endless JSON") << int(Mode::EndlessJson) << int(OutcomeKind::TooLarge) << QSize(1440, 900);
        QTest::newRow("dripping") << int(Mode::Drip) << int(OutcomeKind::Timeout) << QSize(720, 900);
    }
    void failsInTimeWhileThePlayerPollGoesOn() {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(QSize, size);
        constexpr qint64 kTickMs = 5'000;
        Stage s{Mode(mode)};
        QVERIFY2(s.start(), qPrintable(s.shell.screen.errorString()));
        QVERIFY(s.shell.resizeTo(size));
        QVERIFY(s.shell.openSearch());
        QVERIFY(s.shell.click("kugou-search-field"));
        QVERIFY(s.shell.typeText("kugou-search-field", "abc"));
        QVERIFY(s.shell.waitAtRest("kugou-search-submit") && s.shell.click("kugou-search-submit"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.requestCount() > 0 && s.platform.bytesSent() > 0, 10'000);

        const qint64 asked = s.clock.nowMs();
        for (;;) {
            // The platform streams; the app's own poll still reaches the player.
            const int polls = s.polls();
            QTRY_VERIFY_WITH_TIMEOUT(s.polls() > polls, 10'000);
            if (s.failureShown()) break;
            QVERIFY2(s.clock.nowMs() - asked < KugouPlatformClient::kTimeoutMs,
                     qPrintable(QStringLiteral("still no failure %1 ms after the search").arg(s.clock.nowMs() - asked)));
            s.clock.advance(kTickMs);
        }
        const QString words = StreamingFailureText::message(Failure{OutcomeKind(kind), {}}, QStringLiteral("en_US"));
        QQuickItem* text = s.shell.item("kugou-search-failed-text");
        QVERIFY(text && text->isVisible());
        QVERIFY2(text->property("text").toString().startsWith(words), qPrintable(text->property("text").toString()));
        QVERIFY(!s.shell.item("kugou-search-row-0"));
        QVERIFY(!s.shell.shot(QStringLiteral("kugou_search_endless_platform_%1_%2x%3")
                                  .arg(mode == int(Mode::Drip) ? "dripping" : "endless")
                                  .arg(size.width())
                                  .arg(size.height()))
                     .isEmpty());
    }
};

QTEST_MAIN(TestScreenKugouSearchEndlessPlatform)
#include "tst_screen_kugou_search_endless_platform.moc"
