#include "connected_shell_stage.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_favorites_routes.h"
#include "fake_kugou_platform.h"
#include "fake_player.h"
#include "fake_player_kugou.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/kugou_music_service.h"
#include "my_app.h"
#include "platform/photo_library_plugin.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/player_navigator.h"
#include "providers/device_settings_provider.h"
#include "providers/music_provider.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/toast_utils.h"
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace kugou_account_screen {
// Covers come from the platform's https image host, which a test cannot reach: none is named.
QJsonObject accountLikedSong(int i) {
    return {{"song_id", QStringLiteral("f%1").arg(i)}, {"song_name", QStringLiteral("Liked %1").arg(i)}};
}

// The desktop's picker, answered with the files a test names; each call counted.
class KugouAccountFakePhotos : public PhotoLibraryPlugin {
public:
    using PhotoLibraryPlugin::PhotoLibraryPlugin;
    bool isAvailable() const override { return true; }
    QStringList pickImages(int maxCount) override {
        ++picks;
        return files.mid(0, maxCount);
    }
    QStringList files;
    int picks = 0;
};

// A registry with the fake picker for the test's duration.
struct KugouAccountPhotoRegistry {
    PluginRegistry registry;
    KugouAccountFakePhotos* photos = nullptr;
    KugouAccountPhotoRegistry() {
        auto plugin = std::make_unique<KugouAccountFakePhotos>();
        photos = plugin.get();
        registry.registrarFor(QStringLiteral("fakePhotos"))->addPlugin(std::move(plugin));
        PluginRegistry::setCurrent(&registry);
    }
    ~KugouAccountPhotoRegistry() { PluginRegistry::setCurrent(nullptr); }
};
}  // namespace kugou_account_screen
using namespace kugou_account_screen;

// Kugou's SMS login, the mine tab (hosted here until the section's shell is
// built), the account page and the now-playing quality sheet, over the real
// root, the fake player's Kugou routes and the fake open platform.
class TestScreenKugouAccount : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeFavoritesRoutes routes;
        FakePlayerKugou kugou{player};
        FakeKugouPlatform platform;
        ~Stage() { player.stop(); }

        bool start() {
            if (!platform.start() || !serveHandshake("SN-KA")) return false;
            routes.install(player);
            routes.apps = QJsonArray{QJsonObject{{"app_name", "酷狗HIFI"}, {"install", "true"}}};
            routes.timeZone = "Asia/Shanghai";
            routes.timeZoneId = "Asia/Shanghai";
            kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
            platform.answerData("/user/allow_area", QJsonArray{QJsonObject{{"name", "中国大陆"}, {"phone_code", "+86"}},
                                                               QJsonObject{{"name", "中国香港"}, {"phone_code", "+852"}},
                                                               QJsonObject{{"name", "Singapore"}, {"phone_code", "+65"}}});
            platform.serve("/user/mobile/code");
            platform.answerData("/user/login", QJsonObject{{"userid", "u-9"}, {"token", "tok-9"}, {"expire", qint64(4'102'444'800)}});
            platform.answerData("/user/info", QJsonObject{{"nickname", "Ann Lee"}});
            platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{accountLikedSong(1), accountLikedSong(2), accountLikedSong(3)}},
                                                                {"total", 3}});
            platform.answerData("/favorite/self/list",
                                QJsonObject{{"list", QJsonArray{QJsonObject{{"playlist_id", "g_2_0"}, {"name", "我喜欢"}, {"song_count", 3}},
                                                                QJsonObject{{"playlist_id", "p1"}, {"name", "Night Drive"}, {"song_count", 8}},
                                                                QJsonObject{{"name", "Unlinked"}, {"song_count", 0}}}}});
            platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
            platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}, {"total", 7}});
            platform.answerData("/favorite/album/list", QJsonObject{{"albums", QJsonArray{}}, {"total", 3}});
            platform.answerData("/playhistory/get_recent", QJsonObject{{"records", QJsonArray{}}});
            platform.serve("/user/update_nickname");
            platform.answerData("/user/upload_avatar", QJsonObject{{"pic", "avatar-new.jpg"}});
            platform.serve("/user/update_pic");
            kugou.qualityState = QJsonObject{
                {"defaultQualityKey", "flac"},
                {"current", QJsonObject{{"key", "flac"}, {"label", "无损"}}},
                {"options", QJsonArray{QJsonObject{{"key", "flac"}, {"label", "无损"}}, QJsonObject{{"key", "tape_96khz"}, {"label", "母带"}},
                                       QJsonObject{{"key", "hires2"}, {"label", "Hi-Res"}}, QJsonObject{{"key", "dolby"}, {"label", "杜比"}}}}};
            MyApp& app = screen.app();
            app.preferenceStore().setValue(KugouMusicSettings::kApiHost, platform.host());
            auto* service = static_cast<KugouMusicService*>(app.streamingServices().byPackage("com.vessany.kugouhifi"));
            if (!service) return false;
            service->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
            if (!showAndConnect()) return false;
            // Kugou's row shows in Discover for a player in the China region.
            DeviceSettingsProvider& settings = app.deviceSettingsProvider();
            settings.refreshSettings();
            return QTest::qWaitFor([&] { return !settings.isLoading() && settings.deviceTimeZone().has_value(); }, 5000);
        }
        QString text(const QString& name) const {
            QQuickItem* i = item(name);
            return i ? i->property("text").toString() : QString();
        }
        // A literal as the English window shows it.
        static QString en(const QString& text) { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale("en_US")), text); }
        bool toasted(const QString& message) { return screen.app().toasts().messages().contains(en(message)); }
        bool waitToast(const QString& message) {
            if (QTest::qWaitFor([&] { return toasted(message); }, 10'000)) return true;
            qWarning().noquote() << "toasts so far:" << screen.app().toasts().messages()
                                 << "platform paths without a route:" << platform.unserved();
            return false;
        }
        QStringList toasts() { return screen.app().toasts().messages(); }
        // Signs in on the open login page: number, one code (pressed twice), the code, login.
        bool signIn(const QString& shotName = {}) {
            if (!waitFor("kugou_login_mobile") || !settle("kugou_login_mobile")) return false;
            if (!QTest::qWaitFor([&] { return item("kugou-login-send-code") && item("kugou-login-send-code")->isEnabled(); }, 10'000))
                return false;
            if (!typeInto("kugou_login_mobile", "138 0013 8000")) return false;
            const int sent = platform.count("/user/mobile/code");
            if (!click("kugou-login-send-code")) return false;
            click("kugou-login-send-code");
            if (!QTest::qWaitFor([&] { return text("kugou-login-send-code-text") == QStringLiteral("60s"); }, 10'000)) return false;
            if (platform.count("/user/mobile/code") != sent + 1) return false;
            if (!shotName.isEmpty() && shot(shotName).isEmpty()) return false;
            if (!typeInto("kugou_login_code", "123456")) return false;
            return click("kugou-login-submit");
        }
        // Selects the field's text and deletes it, as keys.
        bool clearField(const QString& name) {
            if (!click(name)) return false;
            QTest::keyClick(static_cast<QWindow*>(window), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(static_cast<QWindow*>(window), Qt::Key_Backspace);
            QQuickItem* field = item(name);
            return field && field->property("text").toString().isEmpty();
        }
        // Types into an emptied field; a press that a closing popup took is made again.
        bool typeInto(const QString& name, const QString& value) {
            return QTest::qWaitFor([&] { return clearField(name) && typeText(name, value); }, 5000);
        }
        // Shown, then at rest.
        bool rest(const QString& name) { return waitFor(name) && waitAtRest(name); }
        bool settle(const QString& name) { return QTest::qWaitFor([&] { return settled(name); }, 10'000); }
        QQuickItem* shell() const { return item(QStringLiteral("shell")); }
        bool openMineTab() {
            screen.app().appNavigator().push(shell(), QUrl(QStringLiteral("qrc:/Vessany/features/kugou_music/presentation/KugouMineTab.qml")), {});
            return waitFor("kugou-mine-user-name");
        }
    };

private slots:
    // Discover's Kugou row while signed out: the login page; the area picker; one code for two
    // quick presses and its countdown; signed in, "登录成功" and the section opens. Back while
    // the login runs: no toast and the section stays closed.
    void loginFromDiscover_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("backWhileLoggingIn");
        QTest::newRow("1180x820") << QSize(1180, 820) << false;
        QTest::newRow("420x860, back") << QSize(420, 860) << true;
    }
    void loginFromDiscover() {
        QFETCH(QSize, size);
        QFETCH(bool, backWhileLoggingIn);
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        s.kugou.loggedIn = false;
        if (backWhileLoggingIn) s.platform.queue("/user/login", FakeReply::hang());
        QVERIFY(s.waitAndClick("bottom-chrome-tab-1"));
        QVERIFY(s.waitAndClick("discoverTab0"));
        QVERIFY(s.rest(QStringLiteral("discoverApp-酷狗HIFI")) && s.click(QStringLiteral("discoverApp-酷狗HIFI")));
        QVERIFY(s.waitFor("kugou_login_mobile"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("kugou_phone_area_button")->isEnabled(), true, 10'000);
        QVERIFY(s.settle("kugou_phone_area_button"));
        QVERIFY(s.click("kugou_phone_area_button"));
        QVERIFY(s.rest(QStringLiteral("kugou_phone_area_+65_Singapore")));
        QVERIFY(s.item(QStringLiteral("kugou_phone_area_+852_中国香港")));
        QVERIFY(!s.shot("kugou_login_area_picker_" + suffix).isEmpty());
        QVERIFY(s.click(QStringLiteral("kugou_phone_area_+86_中国大陆")));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-phone-area-picker"), 5000);
        QVERIFY(s.signIn("kugou_login_countdown_" + suffix));
        QCOMPARE(s.platform.bodies("/user/mobile/code").first().value("mobile").toString(), QStringLiteral("13800138000"));
        if (backWhileLoggingIn) {
            QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/user/login") == 1, 10'000);
            QVERIFY(s.click("kugou-login-back"));
            QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou_login_mobile"), 5000);
            QVERIFY(s.waitFor(QStringLiteral("discoverApp-酷狗HIFI")));
            QVERIFY(!s.item("kugou-music-page"));
            QVERIFY(!s.toasted(QStringLiteral("登录成功")));
            QVERIFY(!s.toasted(QStringLiteral("登录失败")));
            return;
        }
        QVERIFY(s.waitToast(QStringLiteral("登录成功")));
        QVERIFY(s.waitFor("kugou-music-page"));  // the section page, pushed after the login
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou_login_mobile"), 5000);
        const QJsonObject body = s.platform.bodies("/user/login").first();
        QCOMPARE(body.value("openid").toString(), QStringLiteral("13800138000"));
        QCOMPARE(body.value("phone_code").toString(), QStringLiteral("+86"));
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/kugou/music/auth/apply").last().body).object().value("userId").toString(),
                 QStringLiteral("u-9"));
        QCOMPARE(s.platform.faults, QStringList());
    }

    // Signed out, then "切换账号 >" and a login: the account's card, fan and lists; the
    // account page with its quality sheet, a new nickname and a picked avatar, each request in a log.
    void mineTabAndAccountPage() {
        KugouAccountPhotoRegistry photos;
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        s.kugou.loggedIn = false;
        QVERIFY(s.openMineTab());
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-mine-user-name"), QStringLiteral("USER NAME"), 10'000);
        QVERIFY(s.waitFor("kugou-mine-playlists-empty"));
        QVERIFY(!s.item("kugou-mine-fan-cover-0"));
        QVERIFY(!s.shot("kugou_mine_signed_out_1180x820").isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("kugou-mine-playlists-empty"));
        QVERIFY(!s.shot("kugou_mine_signed_out_420x860").isEmpty());

        // Two quick presses: one login page.
        QVERIFY(s.settle("kugou-mine-switch-account"));
        QVERIFY(s.click("kugou-mine-switch-account"));
        s.click("kugou-mine-switch-account");
        QVERIFY(s.signIn());
        QVERIFY(s.waitToast(QStringLiteral("登录成功")));
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-mine-user-name"), QStringLiteral("Ann Lee"), 15'000);
        QVERIFY(s.waitFor("kugou-mine-fan-cover-2"));
        QVERIFY(!s.item("kugou-mine-fan-cover-3"));  // three songs, three covers
        QCOMPARE(s.platform.count("/user/login"), 1);
        QVERIFY(s.waitFor("kugou-mine-playlist-1"));
        QVERIFY(!s.shot("kugou_mine_signed_in_420x860").isEmpty());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.waitFor("kugou-mine-playlist-1"));
        QVERIFY(!s.shot("kugou_mine_signed_in_1180x820").isEmpty());
        QVERIFY(s.click("kugou-mine-playlist-1"));
        QVERIFY(s.waitToast(QStringLiteral("Unlinked 待接入")));

        // The account page.
        QVERIFY(s.open("kugou-mine-account", "kugouMineAccountPage"));
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-account-name-value"), QStringLiteral("Ann Lee"), 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-account-quality-value"), Stage::en(QStringLiteral("无损（FLAC）")), 10'000);
        QVERIFY(!s.shot("kugou_account_1180x820").isEmpty());
        QVERIFY(s.settle("kugou-account-quality"));
        QVERIFY(s.click("kugou-account-quality"));
        QVERIFY(s.rest("kugou-account-quality-hires2"));
        QVERIFY(!s.item("kugou-account-quality-dolby"));
        QVERIFY(!s.shot("kugou_account_quality_sheet_1180x820").isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.rest("kugou-account-quality-hires2"));
        QVERIFY(!s.shot("kugou_account_quality_sheet_420x860").isEmpty());
        QVERIFY(s.click("kugou-account-quality-hires2"));
        QVERIFY(s.waitToast(QStringLiteral("已设置默认音质：Hi-Res")));
        const QJsonObject set = QJsonDocument::fromJson(s.player.requests("/kugou/music/quality/set").last().body).object();
        QCOMPARE(set.value("qualityKey").toString(), QStringLiteral("hires2"));
        QCOMPARE(set.value("selectionMode").toString(), QStringLiteral("manual"));
        QCOMPARE(s.screen.app().preferenceStore().value(QStringLiteral("kugou_manual_quality_v2_u-9")).toString(), QStringLiteral("hires2"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-account-quality-sheet"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-account-quality-value"), QStringLiteral("Hi-Res"), 5000);

        // Nickname: blanks refused, then a new name sent.
        QVERIFY(s.open("kugou-account-name", "kugou-name-field"));
        QVERIFY(s.rest("kugou-name-field"));
        QVERIFY(s.clearField("kugou-name-field"));
        QVERIFY(s.typeText("kugou-name-field", "   "));
        QVERIFY(s.click("kugou-name-confirm"));
        QVERIFY(s.waitToast(QStringLiteral("昵称不能为空")));
        QVERIFY(s.item("kugou-name-field"));
        QVERIFY(s.click("kugou-name-cancel"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-name-field"), 5000);
        QCOMPARE(s.platform.count("/user/update_nickname"), 0);
        QVERIFY(s.open("kugou-account-name", "kugou-name-field"));
        QVERIFY(s.rest("kugou-name-field"));
        QVERIFY(s.clearField("kugou-name-field"));
        QVERIFY(s.typeText("kugou-name-field", "  Ann Rivers "));
        QVERIFY(s.click("kugou-name-confirm"));
        QVERIFY(s.waitToast(QStringLiteral("昵称修改成功")));
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-account-name-value"), QStringLiteral("Ann Rivers"), 10'000);
        QCOMPARE(s.platform.bodies("/user/update_nickname").last().value("nickname").toString(), QStringLiteral("Ann Rivers"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-name-field"), 5000);

        // Avatar: a large photo from the picker goes up as a small square JPEG and shows at once.
        QTemporaryDir dir;
        QImage photo(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 255 / 1600, y * 255 / 1200, (x ^ y) & 0xff));
        const QString file = dir.filePath(QStringLiteral("holiday.jpg"));
        QVERIFY(photo.save(file, "JPEG", 95));
        photos.photos->files = {file};
        QVERIFY(s.click("kugou-account-avatar"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-account-avatar-image")->property("source").toString().startsWith(u"data:image/jpeg"), 20'000);
        QVERIFY(s.waitToast(QStringLiteral("头像更新成功")));
        QCOMPARE(photos.photos->picks, 1);
        const QByteArray jpeg = QByteArray::fromBase64(s.platform.bodies("/user/upload_avatar").last().value("avatar_data").toString().toLatin1());
        QVERIFY(jpeg.size() <= 512'000);
        QBuffer uploaded;
        uploaded.setData(jpeg);
        QImageReader reader(&uploaded);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(1024, 1024));
        QCOMPARE(s.platform.bodies("/user/update_pic").last().value("pic").toString(), QStringLiteral("avatar-new.jpg"));
        QVERIFY(s.rest("kugou-account-avatar-image"));
        QVERIFY(!s.shot("kugou_account_edited_420x860").isEmpty());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.rest("kugou-account-avatar-image"));
        QVERIFY(!s.shot("kugou_account_edited_1180x820").isEmpty());
        QCOMPARE(s.platform.faults, QStringList());
    }

    // The now-playing Kugou badge opens the quality sheet: the marked row closes it without a
    // request, another row switches the playing track on the player.
    void nowPlayingQualitySheet_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void nowPlayingQualitySheet() {
        QFETCH(QSize, size);
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        s.screen.app().playerNavigator().openNowPlaying(s.shell());
        QVERIFY(s.waitFor("music-screen"));
        s.screen.app().musicProvider().handleRealtimeMessage(QStringLiteral(
            R"({"type":"hirdPartyMusicType","metadata_key_source":"com.vessany.kugouhifi","title":"夜曲","artist":"周杰伦",)"
            R"("qualityLabel":"超母带","format":"flac","sampleRate":192,"bitDepth":24,"channels":2})"));
        QVERIFY(s.waitFor("kugou-playback-quality-superMaster"));
        QVERIFY(s.rest("kugou-music-player-quality-button"));
        QVERIFY(!s.shot("kugou_player_badge_" + suffix).isEmpty());
        QVERIFY(s.click("kugou-music-player-quality-button"));
        QVERIFY(s.rest("kugou-quality-flac"));
        QVERIFY(s.waitFor("kugou-quality-tape_96khz"));
        QVERIFY(s.waitFor("kugou-quality-hires2"));
        QVERIFY(!s.shot("kugou_player_quality_sheet_" + suffix).isEmpty());
        QVERIFY(s.click("kugou-quality-flac"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-music-player-quality-sheet"), 5000);
        QCOMPARE(s.player.requests("/kugou/music/quality/set").size(), 0);
        QVERIFY(s.click("kugou-music-player-quality-button"));
        QVERIFY(s.rest("kugou-quality-tape_96khz"));
        QVERIFY(s.click("kugou-quality-tape_96khz"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-music-player-quality-sheet"), 10'000);
        const QJsonObject set = QJsonDocument::fromJson(s.player.requests("/kugou/music/quality/set").last().body).object();
        QCOMPARE(set.value("qualityKey").toString(), QStringLiteral("tape_96khz"));
        QCOMPARE(set.value("selectionMode").toString(), QStringLiteral("current"));
    }
};

QTEST_MAIN(TestScreenKugouAccount)
#include "tst_screen_kugou_account.moc"
