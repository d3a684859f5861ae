#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "generated/l10n/message_catalogue.h"
#include "my_app.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "qq_music_shell_stage.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

// The QQ Music section over the real root and a loopback player whose QQ
// Music app answers the login, the home, the browse tabs and the account: the
// login's checking and authorisation states, each tab, the filter sheets and
// the mine tab with its quality sheet, every play and switch in the player's log.
namespace qq_section_test {
const QString kEntry = QStringLiteral("com.vessany.qqmusic");

struct SectionStage : QqMusicShellStage {
    bool start() { return startQq("SN-QQS"); }
    QQuickItem* page() const { return item("qq-music-page"); }
    QString localeName() const { return page()->property("controller").value<QObject*>()->property("localeName").toString(); }
    // A text of the app as the page shows it in the stage's language.
    QString ui(const QString& text) const { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName())), text); }
    QString message(const QString& key) const { return MessageCatalogue::lookup(QLocale(localeName())).message(key); }
    int tab() const { return page() ? page()->property("controller").value<QObject*>()->property("selectedTab").toInt() : -1; }
    QString lastRoute() const { return page() ? page()->property("lastRoute").toString() : QString(); }
    QVariantMap lastRouteProperties() const { return page()->property("lastRouteProperties").toMap(); }
    bool openSection() {
        if (!pushSection()) return false;
        return QTest::qWaitFor([&] { return page() != nullptr; }, 10'000);
    }
    // Presses `name` once no sheet slides any more, and says what took the press when it was not `name`.
    bool pressStill(const QString& name) {
        if (!QuickItems::waitAtRest(window) || !waitAtRest(name)) return false;
        QQuickItem* target = item(name);
        QQuickItem* hit = target ? QuickItems::pressTargetAt(window, QuickItems::sceneCentre(target)) : nullptr;
        if (hit && hit != target && !target->isAncestorOf(hit))
            qWarning().noquote() << "[qq section] a press on" << name << "reaches" << hit << hit->objectName();
        return pressAtRest(name);
    }
    bool pickTab(int index) { return pressStill(QStringLiteral("qq-tab-%1").arg(index)) && QTest::qWaitFor([&] { return tab() == index; }, 5000); }
};
}  // namespace qq_section_test

using qq_section_test::SectionStage;

class TestScreenQqMusicSection : public QObject {
    Q_OBJECT
    std::unique_ptr<SectionStage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<SectionStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
        QVERIFY(m_stage->resizeTo(QSize(1180, 820)));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // Checking, then what to do on the player; refresh asks the player's auth status and shows each answer.
    void loginStates() {
        SectionStage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::notInstalled;
        s.qq.loginDelayMs = 1500;
        s.player.clearLog();
        QVERIFY(s.openSection());
        QVERIFY(s.waitFor("qq-checking"));
        QVERIFY(s.item("qq-refresh"));  // the status is still unknown
        QVERIFY(!s.shot("qq_section_checking_1180x820").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(s.text("qq-auth-message"), s.ui(u"请在设备端授权登录"_qs), 10'000);
        const QJsonObject login = s.body("/qq/music/login");
        QVERIFY2(QRegularExpression("^qq_quorvex_login_\\d+_\\d+$").match(login.value("requestId").toString()).hasMatch(),
                 qPrintable(login.value("requestId").toString()));
        QCOMPARE(login.value("forceRefresh"), QJsonValue(false));
        QVERIFY(s.item("qq-refresh"));
        QVERIFY(!s.item("qq-filter"));
        QVERIFY(!s.item("qq-search"));
        QVERIFY(s.both("qq_section_authorisation", "qq-auth-message"));

        s.qq.loginDelayMs = 0;
        const QList<std::pair<FakePlayerQqMusic::Login, QString>> answers{
            {FakePlayerQqMusic::Login::status403, s.ui(u"请先在设备端同意隐私协议"_qs)},
            {FakePlayerQqMusic::Login::noReply, s.ui(u"登录状态查询失败，请点击刷新"_qs)}};
        for (const auto& [answer, shown] : answers) {
            s.qq.login = answer;
            const int asked = s.player.requestCount("/qq/music/auth/status");
            QVERIFY(s.pressAtRest("qq-refresh"));
            QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/auth/status"), asked + 1, 10'000);
            QTRY_COMPARE_WITH_TIMEOUT(s.text("qq-auth-message"), shown, 10'000);
        }
        QCOMPARE(s.player.requestCount("/qq/music/home"), 0);

        // Signed in on the player: the tabs over a fresh home state, which loads at once.
        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        s.qq.homeStatus = 500;
        QVERIFY(s.pressAtRest("qq-refresh"));
        QVERIFY(s.waitFor("qq-tab-0"));
        QVERIFY(s.item("qq-search"));
        QVERIFY(!s.item("qq-refresh"));
        QVERIFY(!s.item("qq-filter"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/home"), 1, 10'000);
        QVERIFY(s.waitFor("qq-recommend-error"));
    }

    // The recommend tab after a retry: no daily song and no user name in this answer.
    void recommendTab() {
        SectionStage& s = *m_stage;
        s.qq.homeStatus = 200;
        s.qq.home.remove("dailySong");
        s.qq.home.insert("userName", "");
        QVERIFY(s.pressAtRest("qq-recommend-retry"));
        QVERIFY(s.waitFor("qq-tile-rec:treasures-0", 10'000));
        QCOMPARE(s.text("qq-daily-title"), s.ui(u"每日30首"_qs));
        QCOMPARE(s.text("qq-daily-caption"), s.ui(u"每日更新"_qs));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-daily-card"));
        QVERIFY(s.lastRoute().isEmpty());  // inert without a daily song
        QVERIFY(s.both("qq_section_recommend", "qq-tile-rec:treasures-0"));

        QVERIFY(s.pressAtRest("qq-feature-million"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicContentDetailPage"));
        QCOMPARE(s.lastRouteProperties().value("detailKind").toString(), QString("playlist"));
        QCOMPARE(s.lastRouteProperties().value("item").toMap().value("resourceId").toString(), QString("211111"));
        QVERIFY(s.waitFor("qq-content-detail-page"));
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY(!s.item("qq-content-detail-page"));

        // The seventh song plays the whole row from itself.
        QVERIFY(s.waitFor("qq-section-heading-rec:new"));
        // Without the listener's name the new songs are "yours".
        QCOMPARE(s.item("qq-section-heading-rec:new")->parentItem()->property("title").toString(), s.ui(u"你的新歌推荐"_qs));
        QVERIFY(s.item("qq-section-heading-rec:songs"));
        QVERIFY(s.scrollTo("qq-recommend-list", "qq-section-heading-rec:songs"));
        QVERIFY(s.pressAtRest("qq-tile-rec:songs-6"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        const QJsonObject play = s.body("/qq/music/playlist");
        QCOMPARE(play.value("tracks").toArray().size(), 7);
        QCOMPARE(play.value("currentIndex").toInt(), 6);
        QCOMPARE(play.value("tracks").toArray().at(6).toObject().value("songMid").toString(), QString("qqmid16"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-tile-rec:songs-6")->property("playbackState").toString(), QString("preparing"),
                                  10'000);
        // Once the player plays it the tile's cover carries the moving bars.
        s.qq.startTakenSong();
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-tile-rec:songs-6")->property("playbackState").toString(), QString("playing"),
                                  15'000);
        QVERIFY(s.item("qq-tile-mark-rec:songs-6")->isVisible());
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.shot("qq_section_song_playing_1180x820").isEmpty());
        // Narrow, the seventh song stands in the row's last column.
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("qq-song-columns-rec:songs"));
        QVERIFY(s.scrollTo("qq-recommend-list", "qq-section-heading-rec:songs"));
        QMetaObject::invokeMethod(s.item("qq-song-columns-rec:songs"), "positionViewAtEnd");
        QVERIFY(s.waitFor("qq-tile-mark-rec:songs-6"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.shot("qq_section_song_playing_420x860").isEmpty());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
    }

    // Zone chips: B tapped while A shows the spinner until B answers; MV rows never show.
    void zoneTab() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(1));
        QVERIFY(!s.item("qq-filter"));
        QVERIFY(s.waitFor("qq-section-heading-zone:0", 10'000));
        QVERIFY(s.item("qq-section-heading-zone:1"));
        QVERIFY(s.item("qq-section-heading-zone:2"));
        QVERIFY(!s.item("qq-section-heading-zone:3"));  // the videos are left out
        QVERIFY(s.both("qq_section_zone", "qq-section-heading-zone:0"));
        s.qq.delayMsByFilter.insert("b", 1500);
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-zone-chip-b"));
        QVERIFY(s.waitFor("qq-zone-loading"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-section-heading-zone:0"), 10'000);
        s.qq.delayMsByFilter.clear();
        QCOMPARE(s.player.requests("/qq/music/browse/zones").last().queryValue("filterId"), QString("b"));
        QVERIFY(s.pressAtRest("qq-tile-zone:0-6"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        QCOMPARE(s.body("/qq/music/playlist").value("tracks").toArray().size(), 7);
        QCOMPARE(s.body("/qq/music/playlist").value("currentIndex").toInt(), 6);
        // An album tile opens its page.
        QVERIFY(s.pressAtRest("qq-tile-zone:1-0"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicContentDetailPage"));
        QCOMPARE(s.lastRouteProperties().value("detailKind").toString(), QString("album"));
        QVERIFY(s.waitFor("qq-content-detail-page"));
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY(!s.item("qq-content-detail-page"));
    }

    // Eight chips of ten categories; the sheet's choice becomes the third chip and loads.
    void playlistTabAndSheet() {
        SectionStage& s = *m_stage;
        s.player.clearLog();
        QVERIFY(s.pickTab(2));
        QVERIFY(s.waitFor("qq-playlist-card-0", 10'000));
        QVERIFY(s.item("qq-filter"));
        QCOMPARE(s.item("qq-filter")->property("tip").toString(), s.message("uiFilterPlaylists"));
        QVERIFY(s.item("qq-playlist-chip-h"));
        QVERIFY(!s.item("qq-playlist-chip-j"));
        QVERIFY(s.both("qq_section_playlists", "qq-playlist-card-0"));
        QVERIFY(s.pressAtRest("qq-filter"));
        QVERIFY(s.waitAtRest("qq-filter-option-playlist-common-a"));
        QVERIFY(s.item("qq-filter-option-title:场景-j"));
        QVERIFY(s.both("qq_section_playlist_filter_sheet", "qq-filter-option-title:场景-j"));
        QVERIFY(s.pressAtRest("qq-filter-option-title:场景-j"));
        QVERIFY(s.pressAtRest("qq-filter-confirm"));
        QTRY_VERIFY(!s.item("qq-filter-option-playlist-common-a"));  // the sheet has gone
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/qq/music/browse/playlists").last().queryValue("filterId"), QString("j"),
                                  10'000);
        QVERIFY(s.waitFor("qq-playlist-chip-j", 10'000));
        QVERIFY(!s.item("qq-playlist-chip-h"));
        QTRY_VERIFY(s.item("qq-playlist-card-0"));
        // Another chip loads its category.
        QVERIFY(s.pressStill("qq-playlist-chip-c"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/qq/music/browse/playlists").last().queryValue("filterId"), QString("c"),
                                  10'000);
    }

    // The singer sheet: a chosen area, confirmed, asks the player for it.
    void artistTabAndSheet() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(3));
        QVERIFY(s.waitFor("qq-artist-card-0", 10'000));
        QCOMPARE(s.item("qq-filter")->property("tip").toString(), s.message("uiFilterArtists"));
        QVERIFY(s.both("qq_section_artists", "qq-artist-card-0"));
        QVERIFY(s.pressAtRest("qq-filter"));
        QVERIFY(s.waitAtRest("qq-filter-option-area-1"));
        QVERIFY(s.both("qq_section_artist_filter_sheet", "qq-filter-option-area-1"));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-filter-option-area-1"));
        QVERIFY(s.pressAtRest("qq-filter-confirm"));
        QTRY_VERIFY(!s.item("qq-filter-option-area-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/browse/artists"), 1, 10'000);
        QCOMPARE(s.player.requests("/qq/music/browse/artists").last().queryValue("area"), QString("1"));
        QVERIFY(s.waitFor("qq-artist-card-0", 10'000));
        QVERIFY(s.pressStill("qq-artist-card-0"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicArtistDetailPage"));
        QVERIFY(s.waitFor("qq-artist-detail-page"));
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY(!s.item("qq-artist-detail-page"));
    }

    // The audiobook tab; the shell's reset while on it returns to the first tab.
    void audiobookTabAndReset() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(4));
        QVERIFY(s.waitFor("qq-category-0", 10'000));
        QVERIFY(s.both("qq_section_audiobooks", "qq-category-0"));
        QVERIFY(s.pressAtRest("qq-category-0"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicAudiobookListingPage"));
        QCOMPARE(s.lastRouteProperties().value("categoryId").toInt(), 1);
        QVERIFY(s.waitFor("qq-library-page-audiobooks"));
        QVERIFY(s.pressAtRest("qq-listing-back"));
        QTRY_VERIFY(!s.item("qq-library-page-audiobooks"));
        // A rank heading leads to its listing only by a number: "abc" stays put.
        QVERIFY(s.waitFor("qq-section-heading-ab:rank:1"));
        QVERIFY(s.scrollTo("qq-audiobook-list", "qq-section-heading-ab:rank:0"));
        QVERIFY(s.pressStill("qq-section-heading-ab:rank:1"));
        QCOMPARE(s.lastRouteProperties().value("listingKind").toString(), QString("category"));
        QVERIFY(s.pressStill("qq-section-heading-ab:rank:0"));
        QTRY_COMPARE(s.lastRouteProperties().value("listingKind").toString(), QString("rank"));
        QCOMPARE(s.lastRouteProperties().value("rankId").toInt(), 12);
        QVERIFY(s.waitFor("qq-library-page-audiobooks"));
        QVERIFY(s.pressAtRest("qq-listing-back"));
        QTRY_VERIFY(!s.item("qq-library-page-audiobooks"));
        s.tabs()->bumpStreamingHomeReset(qq_section_test::kEntry);
        QTRY_COMPARE_WITH_TIMEOUT(s.tab(), 0, 10'000);
        QVERIFY(s.waitFor("qq-recommend-tab"));
    }

    // The account, its membership and the player's quality; a row of the sheet switches the app's quality.
    void mineTab() {
        SectionStage& s = *m_stage;
        QVERIFY(s.pickTab(5));
        QTRY_COMPARE_WITH_TIMEOUT(s.text("qq-mine-name"), QString("QQ Listener"), 10'000);
        QCOMPARE(s.item("qq-mine-membership")->property("label").toString(), QString("SVIP"));
        QCOMPARE(s.text("qq-mine-membership-caption"),
                 s.ui(QqMusicPageRules::membershipEndDate("2025-03-04 10:00", s.localeName()) + QStringLiteral(" 到期")));
        QVERIFY(s.waitFor("qq-mine-quality-button", 10'000));
        QVERIFY(s.both("qq_section_mine", "qq-mine-quality-button"));
        QVERIFY(s.pressAtRest("qq-mine-quality-button"));
        QVERIFY(s.waitAtRest("qq-mine-quality-hq"));
        QVERIFY(s.item("qq-mine-quality-master_tape"));
        QVERIFY(s.both("qq_section_mine_quality_sheet", "qq-mine-quality-hq"));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-mine-quality-hq"));
        QTRY_VERIFY(!s.item("qq-mine-quality-master_tape"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality/set"), 1, 10'000);
        const QJsonObject set = s.body("/qq/music/quality/set");
        QCOMPARE(set.value("qualityKey").toString(), QString("hq"));
        QVERIFY(!set.contains("scope"));  // the app's quality as a whole
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-mine-quality-button")->property("title").toString(), s.message("qqMusicQualityHq"),
                                  10'000);
        // A switch the player refuses leaves the button on the quality it had.
        s.qq.refusedKey = "master_tape";
        s.qq.refusal = QJsonObject{{"code", 403}, {"message", "vip"}, {"data", QJsonObject{{"sdkErrorCode", "208"}}}};
        QVERIFY(s.pressStill("qq-mine-quality-button"));
        QVERIFY(s.pressStill("qq-mine-quality-master_tape"));
        QTRY_VERIFY(!s.item("qq-mine-quality-hq"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality/set"), 2, 10'000);
        QCOMPARE(s.body("/qq/music/quality/set").value("qualityKey").toString(), QString("master_tape"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-mine-quality-button")->isVisible() &&
                                     s.item("qq-mine-quality-button")->property("title").toString() == s.message("qqMusicQualityHq"),
                                 10'000);
        QVERIFY(s.pressStill("qq-mine-liked"));
        QTRY_COMPARE(s.lastRoute(), QString("QqMusicSongCollectionPage"));
        QCOMPARE(s.lastRouteProperties().value("kind").toString(), QString("liked"));
        QVERIFY(s.waitFor("qq-library-page-liked"));
        QVERIFY(s.pressAtRest("qq-listing-back"));
        QTRY_VERIFY(!s.item("qq-library-page-liked"));
    }
};

QTEST_MAIN(TestScreenQqMusicSection)
#include "tst_screen_qq_music_section.moc"
