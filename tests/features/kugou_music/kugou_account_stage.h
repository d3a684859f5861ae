#pragma once
#include "kugou_shell_stage.h"
#include "platform/photo_library_plugin.h"
#include "platform/plugin_registry.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

namespace kugou_account_screen {
// Covers come from the platform's https image host, which a test cannot reach: none is named.
inline QJsonObject accountLikedSong(int i) {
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

// The real root over the fake player's Kugou routes and the fake open platform,
// signed in with a liked list and four qualities; drawn at 20 Hz, since the
// pages mostly settle and no check looks at a single frame.
struct KugouAccountStage : KugouShellStage {
    KugouAccountStage() { screen.setDisplayRate(20); }

    bool start() {
        if (!platform.start()) return false;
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
        // A player in the China region: Kugou's row shows in Discover.
        return startKugou(QStringLiteral("SN-KA"), QStringLiteral("酷狗HIFI"));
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
    // The now-playing page, opened as the app opens it, while the player's Kugou app plays a
    // super-master track: its quality chip at rest.
    bool showKugouNowPlaying() {
        screen.app().playerNavigator().openNowPlaying(shell());
        if (!waitFor("music-screen")) return false;
        screen.app().musicProvider().handleRealtimeMessage(QStringLiteral(
            R"({"type":"hirdPartyMusicType","metadata_key_source":"com.vessany.kugouhifi","title":"夜曲","artist":"周杰伦",)"
            R"("qualityLabel":"超母带","format":"flac","sampleRate":192,"bitDepth":24,"channels":2})"));
        return waitFor("kugou-playback-quality-superMaster") && rest("kugou-music-player-quality-button");
    }
    bool settle(const QString& name) { return QTest::qWaitFor([&] { return settled(name); }, 10'000); }
    QQuickItem* shell() const { return item(QStringLiteral("shell")); }
    bool openMineTab() {
        screen.app().appNavigator().push(shell(), QUrl(QStringLiteral("qrc:/Vessany/features/kugou_music/presentation/KugouMineTab.qml")), {});
        return waitFor("kugou-mine-user-name");
    }
};

}  // namespace kugou_account_screen
