#include "drawn_pixels.h"
#include "kugou_account_stage.h"
#include "generated/l10n/qml_catalogue.h"
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QQuickWindow>
#include <QTemporaryDir>

using namespace kugou_account_screen;

// The mine tab (hosted here until the section's shell is built), the account
// page and the now-playing quality sheet with what it tells, over the real root, the fake
// player's Kugou routes and the fake open platform. The SMS login from
// Discover is in tst_screen_kugou_account_login.
class TestScreenKugouAccount : public QObject {
    Q_OBJECT

private slots:
    // The mine tab's playlist line in either direction of writing: both mode tabs from the
    // leading edge, the "more" chevron at the trailing one, none over another; the login's
    // country code reads as it is dialled.
    void theMineTabReadsInEitherDirection_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theMineTabReadsInEitherDirection() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouAccountStage s;
        s.useLanguage(language);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        s.kugou.loggedIn = false;
        QVERIFY(s.openMineTab());
        QVERIFY(s.rest("kugou-mine-saved-tab") && s.rest("kugou-mine-playlists-more"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const auto scene = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        const QRectF created = scene(s.item("kugou-mine-created-tab"));
        const QRectF saved = scene(s.item("kugou-mine-saved-tab"));
        const QRectF more = scene(s.item("kugou-mine-playlists-more"));
        const bool rightToLeft = language == u"ar";
        const QString where = QStringLiteral("created %1..%2, saved %3..%4, more %5..%6")
                                  .arg(created.left()).arg(created.right()).arg(saved.left()).arg(saved.right())
                                  .arg(more.left()).arg(more.right());
        QVERIFY2(!saved.intersects(more) && !created.intersects(more) && !created.intersects(saved), qPrintable(where));
        QVERIFY2(rightToLeft ? created.left() > saved.right() && saved.left() > more.right()
                             : created.right() < saved.left() && saved.right() < more.left(), qPrintable(where));
        QVERIFY2(rightToLeft ? created.right() > size.width() / 2 : created.left() < size.width() / 2, qPrintable(where));
        QVERIFY(!s.shot("kugou_mine_playlist_line_" + suffix).isEmpty());
        // Signed out, "Log In" leads on: its chevron is drawn pointing the way the page reads.
        QQuickItem* chevron = QuickItems::findVisible(s.item("kugou-mine-sign-in"), QStringLiteral("forward-chevron"));
        QVERIFY2(chevron, "the sign-in's chevron is not the shared one");
        QCOMPARE(DrawnPixels::chevronPointing(s.window->grabWindow(), DrawnPixels::areaOf(s.window, chevron)), rightToLeft ? -1 : 1);
        // The account button's person stands in the middle of its circle.
        const QRectF account = DrawnPixels::areaOf(s.window, s.item("kugou-mine-account"));
        const QRectF person = DrawnPixels::brightSpan(s.window->grabWindow(), account, 120);
        QVERIFY2(!person.isEmpty() && qAbs(person.center().x() - account.center().x()) <= 1.5,
                 qPrintable(QStringLiteral("person %1..%2 in a button %3..%4")
                                .arg(person.left()).arg(person.right()).arg(account.left()).arg(account.right())));
        // The favourite songs card is rounded at both top corners: its glow stays inside the card.
        const QImage page = s.window->grabWindow();
        const QRect card = DrawnPixels::areaOf(s.window, s.item("kugou-mine-favorite-songs")).toAlignedRect();
        const QColor behind = page.pixelColor(card.center().x(), card.top() - 4);
        for (const QPoint corner : {card.topLeft() + QPoint(1, 1), card.topRight() + QPoint(-1, 1)}) {
            const QColor drawn = page.pixelColor(corner);
            QVERIFY2(qAbs(qGray(drawn.rgb()) - qGray(behind.rgb())) <= 6,
                     qPrintable(QStringLiteral("corner (%1, %2) reads %3, the page behind %4")
                                    .arg(corner.x()).arg(corner.y()).arg(drawn.name(), behind.name())));
        }

        QVERIFY(s.settle("kugou-mine-sign-in"));
        QVERIFY(s.click("kugou-mine-sign-in"));
        QVERIFY(s.waitFor("kugou_phone_area_button") && s.settle("kugou_login_mobile"));
        QQuickItem* code = QuickItems::findVisible(s.item("kugou_phone_area_button"), "kugou-login-area-code");
        QVERIFY(code);
        QCOMPARE(code->property("text").toString().remove(QChar(0x200E)), QStringLiteral("+86"));
        // As drawn: the plus sign first at the left, its ink clear of the top of the line that
        // the digits reach ("86+" puts a digit there).
        const QImage drawn = s.window->grabWindow().copy(
            code->mapRectToScene(QRectF(0, 0, code->width(), code->height())).toAlignedRect());
        int first = -1, top = drawn.height();
        for (int x = 0; x < drawn.width() && (first < 0 || x < first + 3); ++x)
            for (int y = 0; y < drawn.height(); ++y)
                if (qGray(drawn.pixel(x, y)) > 160) {
                    if (first < 0) first = x;
                    top = qMin(top, y);
                }
        QVERIFY2(first >= 0, "the code draws nothing");
        int digitTop = drawn.height();
        for (int x = drawn.width() - 1; x > drawn.width() / 2; --x)
            for (int y = 0; y < drawn.height(); ++y)
                if (qGray(drawn.pixel(x, y)) > 160) digitTop = qMin(digitTop, y);
        QVERIFY2(top > digitTop + 2, qPrintable(QStringLiteral("the leftmost mark reaches row %1, the digits row %2").arg(top).arg(digitTop)));
        QVERIFY(!s.shot("kugou_login_" + suffix).isEmpty());
    }

    // "切换账号 >" signs the account out at once: under the login page the tab
    // already holds none of its lists, and backing out leaves them nowhere.
    // Signed out, the tab's header offers the sign-in in place of the switch (no
    // placeholder name over "Switch Account"), and an account list says to sign
    // in here, where Kugou's login is made, and its sign-in entry leads to the
    // list of the new account.
    void aSwitchedAccountLeavesNoOldLists() {
        KugouAccountStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openMineTab());
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-mine-user-name"), QStringLiteral("Ann Lee"), 15'000);
        QVERIFY(s.waitFor("kugou-mine-playlist-1"));
        QVERIFY(s.settle("kugou-mine-switch-account"));
        QVERIFY(s.click("kugou-mine-switch-account"));
        QVERIFY(s.waitFor("kugou_login_mobile"));
        const QString signInFirst = s.screen.app().catalogue().message("kugouLoginRequired");
        QCOMPARE(s.text("kugou-mine-user-name"), signInFirst);
        QVERIFY(!s.item("kugou-mine-playlist-1"));
        QCOMPARE(s.text("kugou-mine-favorite-count"), s.screen.app().catalogue().message("kugouSongsCount", {0}));

        QVERIFY(s.settle("kugou-login-back"));
        QVERIFY(s.click("kugou-login-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou_login_mobile") && !s.item("kugou-mine-playlist-1"), 10'000);
        QVERIFY(!s.kugou.loggedIn);

        // Signed out, the header offers the sign-in: its words, and "Log In" where "Switch Account" was.
        // (The section, left in the app, is this stage's host page, which stays.)
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-mine-user-name"), signInFirst, 10'000);
        QVERIFY(s.settle("kugou-mine-sign-in"));
        QCOMPARE(s.text("kugou-mine-sign-in"), KugouAccountStage::en(QStringLiteral("登录")));
        QVERIFY(!s.item("kugou-mine-switch-account") || !s.item("kugou-mine-switch-account")->isVisible());
        QVERIFY(!s.shot("kugou_mine_after_switch_1180x820").isEmpty());
        // It opens the login page with nothing to sign out first; backing out stays on the tab.
        const int logouts = s.player.requests("/kugou/music/logout").size();
        QVERIFY(s.click("kugou-mine-sign-in"));
        QVERIFY(s.waitFor("kugou_login_mobile"));
        QCOMPARE(s.player.requests("/kugou/music/logout").size(), logouts);
        QVERIFY(s.settle("kugou-login-back"));
        QVERIFY(s.click("kugou-login-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou_login_mobile"), 10'000);
        QVERIFY(s.settle("kugou-mine-sign-in"));

        // Signed out: the favourite songs say to sign in here, and show no song of the old account.
        QVERIFY(s.settle("kugou-mine-favorite-songs"));
        QVERIFY(s.click("kugou-mine-favorite-songs"));
        QVERIFY(s.waitFor("kugou-mine-list-sign-in", 15'000));
        QCOMPARE(s.text("kugou-mine-list-status"), s.screen.app().catalogue().message("kugouLoginRequired"));
        QVERIFY(!s.item("kugou-mine-list-retry"));
        QVERIFY(!s.shot("kugou_mine_list_signed_out_1180x820").isEmpty());
        QVERIFY(s.settle("kugou-mine-list-sign-in"));
        QVERIFY(s.click("kugou-mine-list-sign-in"));
        QVERIFY(s.signIn());
        QVERIFY(s.waitToast(QStringLiteral("登录成功")));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-mine-list-sign-in"), 15'000);
    }

    // Signed out, then "登录 >" and a login: the account's card, fan and lists; the
    // account page with its quality sheet, a new nickname and a picked avatar, each request in a log.
    void mineTabAndAccountPage() {
        KugouAccountPhotoRegistry photos;
        KugouAccountStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        s.kugou.loggedIn = false;
        QVERIFY(s.openMineTab());
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-mine-user-name"), s.screen.app().catalogue().message("kugouLoginRequired"), 10'000);
        QVERIFY(s.waitFor("kugou-mine-playlists-empty"));
        QVERIFY(!s.item("kugou-mine-fan-cover-0"));
        QVERIFY(!s.shot("kugou_mine_signed_out_1180x820").isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("kugou-mine-playlists-empty"));
        QVERIFY(!s.shot("kugou_mine_signed_out_420x860").isEmpty());

        // Two quick presses: one login page.
        QVERIFY(s.settle("kugou-mine-sign-in"));
        QVERIFY(s.click("kugou-mine-sign-in"));
        s.click("kugou-mine-sign-in");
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
        QTRY_COMPARE_WITH_TIMEOUT(s.text("kugou-account-quality-value"), KugouAccountStage::en(QStringLiteral("无损（FLAC）")), 10'000);
        // The page says what it is in the reader's language; signing out stays on the mine tab.
        QCOMPARE(s.text("kugou-account-title"), s.screen.app().catalogue().message("kugouAccountTitle"));
        QVERIFY(!s.shot("kugou_account_1180x820").isEmpty());
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)}) {
            QVERIFY(s.resizeTo(size));
            QVERIFY(s.rest("kugou-account-title"));
            QVERIFY(!s.shot(QStringLiteral("kugou_account_%1x%2").arg(size.width()).arg(size.height())).isEmpty());
        }
        QVERIFY(s.resizeTo(QSize(1180, 820)));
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
        KugouAccountStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.showKugouNowPlaying());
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

    // A Kugou song whose key earns no badge: the chip names it in the UI's language, never the raw
    // key; the sheet says the player offers none of its qualities, and once it offers one, a press
    // switches the playing track to it.
    void nowPlayingChipNamesItsKey() {
        KugouAccountStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        const QJsonObject high{{"key", "high"}, {"label", "高品"}};
        s.kugou.qualityState = QJsonObject{{"defaultQualityKey", "high"}, {"current", high},
                                           {"options", QJsonArray{high, QJsonObject{{"key", "standard"}, {"label", "标准"}}}}};
        s.screen.app().playerNavigator().openNowPlaying(s.shell());
        QVERIFY(s.waitFor("music-screen"));
        s.screen.app().musicProvider().handleRealtimeMessage(QStringLiteral(
            R"({"type":"hirdPartyMusicType","metadata_key_source":"com.vessany.kugouhifi","title":"夜曲","artist":"周杰伦",)"
            R"("qualityLabel":"high","format":"mp3","sampleRate":44.1,"bitDepth":16,"channels":2})"));
        QTRY_COMPARE_WITH_TIMEOUT(s.text("player-format-word"), QStringLiteral("High Quality"), 15'000);
        QVERIFY(s.rest("kugou-music-player-quality-button"));
        QVERIFY(!s.shot("kugou_player_chip_1440x900").isEmpty());
        QVERIFY(s.resizeTo(QSize(720, 900)));
        QVERIFY(s.rest("kugou-music-player-quality-button"));
        QVERIFY(!s.shot("kugou_player_chip_720x900").isEmpty());

        QVERIFY(s.click("kugou-music-player-quality-button"));
        QVERIFY(s.rest("kugou-quality-empty"));
        QCOMPARE(s.text("kugou-quality-empty"), S().kugouQualityNoneOffered());
        QVERIFY(!s.shot("kugou_player_quality_none_720x900").isEmpty());
        // A press on the veil above the sheet closes it.
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(s.window->width() / 2, 20));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-music-player-quality-sheet"), 10'000);

        s.kugou.qualityState.insert("options", QJsonArray{high, QJsonObject{{"key", "FLAC"}, {"label", "无损音质"}}});
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        QVERIFY(s.rest("kugou-music-player-quality-button"));
        QVERIFY(s.click("kugou-music-player-quality-button"));
        QVERIFY(s.rest("kugou-quality-flac"));
        QCOMPARE(s.item("kugou-quality-flac")->property("record").toMap().value("selected").toBool(), false);
        QVERIFY(!s.shot("kugou_player_quality_sheet_1440x900").isEmpty());
        QVERIFY(s.click("kugou-quality-flac"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/quality/set").size(), 1, 10'000);
        const QJsonObject set = QJsonDocument::fromJson(s.player.requests("/kugou/music/quality/set").last().body).object();
        QCOMPARE(set.value("qualityKey").toString(), QStringLiteral("flac"));
    }

    // From the now-playing chip: a switch the player refuses keeps the sheet and says why in the
    // catalogue's words; one the player confirms to another quality is told as unconfirmed, and the
    // sheet stays for another try.
    void nowPlayingQualitySheetTellsRefusals() {
        KugouAccountStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.kugou.refusedQualityKeys.insert(QStringLiteral("hires2"), QStringLiteral("quality_not_supported"));
        QVERIFY(s.showKugouNowPlaying());
        QVERIFY(s.click("kugou-music-player-quality-button"));
        QVERIFY(s.rest("kugou-quality-hires2"));
        QVERIFY(s.click("kugou-quality-hires2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/quality/set").size(), 1, 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.toasts().contains(QStringLiteral("The current song does not support the selected quality")), 20'000);
        QVERIFY(s.item("kugou-music-player-quality-sheet"));

        s.kugou.confirmedQualityKey = QStringLiteral("flac");
        QVERIFY(s.rest("kugou-quality-tape_96khz"));
        QVERIFY(s.click("kugou-quality-tape_96khz"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/quality/set").size(), 2, 20'000);
        QTRY_VERIFY2_WITH_TIMEOUT(s.toasted(QStringLiteral("尚未确认音质切换结果，请稍后查看当前音质")),
                                  qPrintable(s.toasts().join(" | ")), 20'000);
        QVERIFY(s.item("kugou-music-player-quality-sheet"));
        QVERIFY(!s.shot("kugou_player_quality_unconfirmed_1180x820").isEmpty());
    }
};

QTEST_MAIN(TestScreenKugouAccount)
#include "tst_screen_kugou_account.moc"
