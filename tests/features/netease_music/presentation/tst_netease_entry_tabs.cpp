/*
 * Feeds small JSON objects and hand-built modules straight into static rule functions and compares
 * what comes back, so no player, server or window takes part. Three small builders make the input,
 * and entryIds turns a result into its list of ids, so that one comparison covers both which cards
 * were chosen and their order. Slots ending in _data supply rows to the slot of the same name
 * without that ending, which Qt Test runs once per row. The tests share no state and can run in
 * any order; the one value carried from call to call is the set of seen ids in the playlist test.
 */
#include "features/netease_music/data/netease_hifi_modules.h"
#include "features/netease_music/presentation/netease_entry_rules.h"
#include "features/netease_music/presentation/netease_hifi_tab_controller.h"
#include "features/netease_music/presentation/netease_mine_tab_controller.h"
#include "features/netease_music/presentation/netease_playlist_tab_controller.h"
#include "features/netease_music/presentation/netease_ranking_tab_controller.h"
#include "features/netease_music/presentation/netease_recommend_tab_controller.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The rules NetEase's entry page and its tabs decide by: the player's login
// reply, expired-login texts, the tab colours, the quick cards, chart
// sections, the hi-fi zone's sections and sub-tabs, the mine tab's badge.
namespace {
// Text that fails to parse gives an empty object, not an error, so a typo in a row's JSON would
// behave like the "{}" row.
QJsonObject entryJson(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

// Builds the smallest card the rules need. The title falls back to the id, so a test names a title
// only where the rule reads it.
QJsonObject entryCard(const QString& id, const QString& category = {}, const QString& title = {}) {
    QJsonObject c{{u"id"_qs, id}, {u"title"_qs, title.isEmpty() ? id : title}, {u"resourceType"_qs, u"toplist"_qs}};
    // The test is for null, not for empty: the default argument leaves the key out altogether,
    // which is how a chart without a category is made.
    if (!category.isNull()) c.insert(u"category"_qs, category);
    return c;
}

// A card without an id still adds an empty string, so the list is as long as the input and a
// broken card shows up in the comparison.
QStringList entryIds(const QList<QJsonObject>& cards) {
    QStringList out;
    for (const QJsonObject& c : cards) out << c.value(u"id").toString();
    return out;
}

// The ids become the module's cards in the order given. An empty code leaves positionCode unset,
// which is what sends the mapping down its by-group path in the tests below.
NetEaseOpenApiHifiModule entryModule(const QString& title, const QStringList& ids, const QString& code = {},
                                     const QStringList& groups = {}) {
    NetEaseOpenApiHifiModule m;
    m.title = title;
    for (const QString& id : ids) m.cards << QJsonObject{{u"id"_qs, id}, {u"resourceType"_qs, u"song"_qs}};
    if (!code.isEmpty()) m.positionCode = code;
    // Groups take the cards gathered so far, so this loop must come after the one that fills
    // m.cards. Groups of one module therefore differ by name only.
    for (const QString& g : groups) m.groups.append({g, m.cards});
    return m;
}
}  // namespace

class TestNetEaseEntryTabs : public QObject {
    Q_OBJECT
private slots:
    // The rows pin an order of evidence: the code first, then a login flag, then the token. Code 3
    // stands in several rows as one that settles nothing by itself, so the result there comes from
    // the flag, the token or the lack of both.
    void deviceLogin_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("timedOut");
        QTest::newRow("200 with a token") << QByteArray(R"({"code":200,"data":{"access_token":"T"}})") << true << false;
        QTest::newRow("code 1 alone") << QByteArray(R"({"code":1})") << true << false;
        // The 0 refuses the login although a token is present; a reply with the same token and no
        // code is accepted further down.
        QTest::newRow("code 0") << QByteArray(R"({"code":0,"data":{"access_token":"T"}})") << false << false;
        // A code may arrive as padded text: " 200 " counts like the number 200.
        QTest::newRow("code as text") << QByteArray(R"({"code":" 200 "})") << true << false;
        QTest::newRow("timed out") << QByteArray(R"({"code":500,"message":" 登录超时 "})") << false << true;
        QTest::newRow("top-level text other than 1/true") << QByteArray(R"({"code":3,"is_login":"yes"})") << false << false;
        // A number other than 0 counts as logged in, here 2, while the text "yes" in the row above
        // does not.
        QTest::newRow("top-level number") << QByteArray(R"({"code":3,"isLogin":2})") << true << false;
        QTest::newRow("data text falls through to the token")
            << QByteArray(R"({"data":{"is_login":"yes","access_token":"T"}})") << true << false;
        // An explicit false inside data is final and the token is not consulted. Compare the row
        // above, where unreadable text in the same place leaves the decision to the token.
        QTest::newRow("data false") << QByteArray(R"({"data":{"is_login":false,"access_token":"T"}})") << false << false;
        QTest::newRow("blank token") << QByteArray(R"({"code":3,"data":{"accessToken":"  "}})") << false << false;
        QTest::newRow("no data") << QByteArray(R"({"code":3})") << false << false;
        QTest::newRow("nothing") << QByteArray("{}") << false << false;
    }
    // Both rules run on each row, so a success row also proves that the reply is not taken for a
    // timeout, and the timeout row that it is not taken for a login.
    void deviceLogin() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, success);
        QFETCH(bool, timedOut);
        QCOMPARE(NetEaseEntryRules::isDeviceLoginSuccess(entryJson(reply)), success);
        QCOMPARE(NetEaseEntryRules::isLoginTimeoutResponse(entryJson(reply)), timedOut);
    }

    void tokenExpiredTextsInEitherLanguage_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("expired");
        QTest::newRow("English in capitals") << u"ACCESS TOKEN EXPIRED"_qs << true;
        // The phrase sits behind other words, so the rule has to search within the message;
        // comparing the whole text would miss it.
        QTest::newRow("Chinese") << u"加载失败: token过期"_qs << true;
        QTest::newRow("reauthorise") << u"请重新授权登录"_qs << true;
        QTest::newRow("other failure") << u"section down"_qs << false;
        QTest::newRow("blank") << u"  "_qs << false;
    }
    void tokenExpiredTextsInEitherLanguage() {
        QFETCH(QString, message);
        QFETCH(bool, expired);
        QCOMPARE(NetEaseEntryRules::isTokenExpiredError(message), expired);
    }

    // The first argument is the tab's index, the second the pager's position, which may lie
    // between two tabs. At distance 0 the label has its full accent; tab 5 seen from position 1 is
    // plain grey, 8D8E91.
    void tabLabelsBlendTowardsTheirAccent() {
        QCOMPARE(NetEaseEntryRules::tabLabelColor(0, 0), QColor(0xFFE5484D));
        QCOMPARE(NetEaseEntryRules::tabLabelColor(4, 4), QColor(0xFFEEC170));
        QCOMPARE(NetEaseEntryRules::tabLabelColor(5, 1), QColor(0xFF8D8E91));
        // Halfway between the ranking tab and the hi-fi tab: both half-way to their own accents.
        QCOMPARE(NetEaseEntryRules::tabLabelColor(2, 2.5), QColor(0xB9, 0x6B, 0x6F));
        // The same mean with the accent EEC170 gives halves, and they round up: red (141 + 238) /
        // 2 = 189.5 becomes 190 = BE.
        QCOMPARE(NetEaseEntryRules::tabLabelColor(3, 2.5), QColor(0xBE, 0xA8, 0x81));
    }

    // The result has three places in a fixed order: daily, heart, roam. A supplied card takes the
    // place of its kind and a built-in one fills a place left open, so an empty reply still gives
    // a full row.
    void quickCardsFillTheirKindsWithBuiltIns() {
        const auto none = NetEaseRecommendTabController::resolveQuickCards({}, u"en"_qs);
        QCOMPARE(entryIds(none), (QStringList{u"quick_daily_fixed"_qs, u"quick_heart_fixed"_qs, u"quick_roam_fixed"_qs}));
        QCOMPARE(none.at(1).value(u"resourceType").toString(), u"user_like"_qs);
        const QJsonObject fm{{u"id"_qs, u"fm-1"_qs}, {u"resourceType"_qs, u" fm "_qs}};
        const QJsonObject daily{{u"id"_qs, u"daily-1"_qs}, {u"resourceType"_qs, u"daily_song_rec"_qs}};
        // The input order fm, daily does not survive: daily-1 comes first and fm-1 last, in the
        // roam place. The padded " fm " is still recognised, so the kind is trimmed before it is
        // matched.
        QCOMPARE(entryIds(NetEaseRecommendTabController::resolveQuickCards({fm, daily}, u"en"_qs)),
                 (QStringList{u"daily-1"_qs, u"quick_heart_fixed"_qs, u"fm-1"_qs}));
        // A day of two digits gets the smaller size, so the step lies between 9 and 10.
        QCOMPARE(NetEaseRecommendTabController::dayFontSize(9), 10);
        QCOMPARE(NetEaseRecommendTabController::dayFontSize(10), 9);
    }

    void recommendSourceIds_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("songId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own id") << u"pl-7"_qs << u""_qs << u"pl-7"_qs;
        // An id that merely repeats the name of a kind identifies no source, so the song's id is
        // used, and only without one the caller's fallback.
        QTest::newRow("a kind's name: the song") << u"user_like"_qs << u"s-1"_qs << u"s-1"_qs;
        QTest::newRow("a kind's name, no song: fallback") << u"user_like"_qs << u""_qs << u"heart_mode"_qs;
    }
    void recommendSourceIds() {
        QFETCH(QString, id);
        QFETCH(QString, songId);
        QFETCH(QString, expected);
        const QJsonObject card{{u"id"_qs, id}, {u"extSongId"_qs, songId}};
        QCOMPARE(NetEaseRecommendTabController::recommendSourceId(card, u"heart_mode"_qs), expected);
    }

    // The hearted songs' columns: a phone's peeks at the next one; a desktop's stand whole, as
    // many as fit with their gaps, and fewer columns than fit share the row.
    void heartColumns_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        // How many columns should stand whole in the row; 0 marks the phone layout, which the test
        // checks by a different formula.
        QTest::addColumn<int>("whole");
        QTest::newRow("phone") << 382.0 << 0 << 0;
        QTest::newRow("narrowest desktop") << 700.0 << 0 << 2;
        QTest::newRow("wide desktop") << 1420.0 << 0 << 4;
        QTest::newRow("wide desktop, more columns than fit") << 1420.0 << 7 << 4;
        QTest::newRow("wide desktop, two columns") << 1420.0 << 2 << 2;
        QTest::newRow("phone, one column") << 382.0 << 1 << 0;
    }
    void heartColumns() {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(int, whole);
        const double column = NetEaseRecommendTabController::heartColumnWidth(width, columns);
        if (whole == 0) {
            // A phone's column leaves 47 of the width over, so that the next column shows: 382
            // gives 335. The column count plays no part, as the row with one column proves.
            QCOMPARE(column, width - 47);
            return;
        }
        // Columns and the gaps between them must use up the row exactly; n columns have n - 1
        // gaps.
        QCOMPARE(whole * column + (whole - 1) * NetEaseRecommendTabController::kHeartColumnGap, width);
        // The upper limit holds only while enough columns exist to fill the row. Two columns on a
        // width of 1420, where four would fit, share the space and may grow past it, so that row
        // is left out.
        if (columns == 0 || columns > whole) QVERIFY(column <= NetEaseRecommendTabController::kHeartColumnMax);
    }

    // With no OFFICIAL chart in the list the first three are promoted whatever their category, and
    // are then gone from their own sections. The rest are sorted by category, and f, which has
    // none, lands in featured.
    void chartsWithoutOfficialTakeTheFirstThreeOnce() {
        const QList<QJsonObject> charts{entryCard(u"a"_qs, u"GLOBAL"_qs), entryCard(u"b"_qs, u"LANGUAGE"_qs),
                                        entryCard(u"c"_qs),                entryCard(u"d"_qs, u" global "_qs),
                                        entryCard(u"e"_qs, u"MUSIC_STYLE"_qs), entryCard(u"f"_qs)};
        const auto s = NetEaseToplistSections::build(charts);
        QCOMPARE(entryIds(s.official), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
        QCOMPARE(entryIds(s.global), QStringList{u"d"_qs});  // sections trim
        // b is the only LANGUAGE chart and was already promoted, so this section stays empty.
        QCOMPARE(entryIds(s.language), QStringList());
        QCOMPARE(entryIds(s.feature), QStringList{u"e"_qs});
        QCOMPARE(entryIds(s.featured), QStringList{u"f"_qs});
        // The border test does not trim.
        QVERIFY(NetEaseToplistSections::hasGlobalBorder(entryCard(u"x"_qs, u"global"_qs)));
        QVERIFY(!NetEaseToplistSections::hasGlobalBorder(entryCard(u"x"_qs, u" global "_qs)));
    }

    void languageChartsLoseTheBrandWord() {
        // The OFFICIAL chart is needed here: without one, the two language charts would be
        // promoted as the first three and the language section would be empty.
        const auto s = NetEaseToplistSections::build({entryCard(u"o"_qs, u"OFFICIAL"_qs),
                                                      entryCard(u"l1"_qs, u"LANGUAGE"_qs, u"网易云日语榜"_qs),
                                                      entryCard(u"l2"_qs, u"LANGUAGE"_qs, u"网易云"_qs)});
        QCOMPARE(s.language.at(0).value(u"title").toString(), u"日语榜"_qs);
        // Removing the word would leave nothing of this title, so it is kept whole.
        QCOMPARE(s.language.at(1).value(u"title").toString(), u"网易云"_qs);
    }

    // The card shows three lines. Preview songs fill them from the top, and a place without a song
    // has its own substitute: the subtitle for the second line, a hint to tap for the third.
    void officialCardLinesFillByPosition() {
        QJsonObject two = entryCard(u"o"_qs, u"OFFICIAL"_qs, u"Hot"_qs);
        two.insert(u"subtitle"_qs, u"Daily"_qs);
        two.insert(u"previewSongs"_qs, QJsonArray{QJsonObject{{u"title"_qs, u"S1"_qs}, {u"artist"_qs, u"A"_qs}},
                                                  QJsonObject{{u"title"_qs, u"S2"_qs}, {u"coverUrl"_qs, u"c2"_qs}}});
        two.insert(u"coverUrl"_qs, u"own"_qs);
        auto lines = NetEaseToplistSections::officialLines(two, u"en"_qs);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), (std::pair<QString, QString>{u"S1"_qs, u"A"_qs}));
        QCOMPARE(lines.at(2).first, u"Tap to view"_qs);
        // The first preview has no cover: the chart's own.
        QCOMPARE(NetEaseToplistSections::officialCover(two), u"own"_qs);
        // With a single preview the second line is open, so the subtitle "Daily" moves in; with
        // two previews it was not needed.
        two.insert(u"previewSongs"_qs, QJsonArray{QJsonObject{{u"title"_qs, u"S1"_qs}}});
        lines = NetEaseToplistSections::officialLines(two, u"en"_qs);
        QCOMPARE(lines.at(1).first, u"Daily"_qs);
    }

    // Modules are dealt out by position: Hi-Res, master, guess, albums, test discs.
    void hifiModulesFillFiveSectionsInReplyOrder() {
        QList<NetEaseOpenApiHifiModule> modules;
        for (int i = 1; i <= 6; ++i) modules << entryModule(u"Zone %1"_qs.arg(i), {u"m%1"_qs.arg(i)});
        // The module without cards stands third, yet Zone 3 still becomes the guess section. Empty
        // modules must be dropped before positions are counted, or the later sections would shift
        // by one.
        modules.insert(2, entryModule(u"Empty"_qs, {}));
        const auto s = NetEaseHifiSections::map(modules, 0, u"en"_qs);
        QCOMPARE(entryIds(s.hiResCards), QStringList{u"m1"_qs});
        QCOMPARE(entryIds(s.masterCards), QStringList{u"m2"_qs});
        QCOMPARE(s.guessTitle, u"Zone 3"_qs);
        QCOMPARE(entryIds(s.albumCards), QStringList{u"m4"_qs});
        QCOMPARE(entryIds(s.testDiscCards), QStringList{u"m5"_qs});
        // A title that starts "Hi-Res" is the Hi-Res section wherever it stands.
        modules << entryModule(u"Hi-Res picks of the week"_qs, {u"hr"_qs});
        // The matching title stands last and still replaces m1, which had the section by position
        // alone.
        QCOMPARE(entryIds(NetEaseHifiSections::map(modules, 0, u"en"_qs).hiResCards), QStringList{u"hr"_qs});
    }

    // When modules carry position codes, the sub-tabs follow a fixed order, hi-res, sky, effect,
    // and not the reply's, which starts with the effect. Letter case differs between the codes and
    // must not matter.
    void guessSubTabsByPositionCode() {
        const QList<NetEaseOpenApiHifiModule> modules{
            entryModule(u"Effect"_qs, {u"e1"_qs}, u"CAR_JYEFFECTMUSICPOS"_qs),
            entryModule(u"Hi"_qs, {u"h1"_qs}, u"hiresMusicPos_1"_qs),
            entryModule(u"Sky A"_qs, {u"s1"_qs}, u"skmusicpos"_qs), entryModule(u"Sky B"_qs, {u"s2"_qs}, u"skmusicpos"_qs)};
        const auto s = NetEaseHifiSections::map(modules, 5, u"en"_qs);
        QCOMPARE(s.guessTabs.size(), 3);
        QCOMPARE(entryIds(s.guessTabs.at(0).cards), QStringList{u"h1"_qs});
        // Two modules share the sky code but make one tab, and it holds the first one's cards.
        QCOMPARE(entryIds(s.guessTabs.at(1).cards), QStringList{u"s1"_qs});
        QCOMPARE(entryIds(s.guessTabs.at(2).cards), QStringList{u"e1"_qs});
        // Index 5 is asked for and three tabs exist, so the last one, 2, is selected.
        QCOMPARE(s.selectedGuessIndex, 2);  // clamped into the list
    }

    // Without codes the third module's groups become the sub-tabs. Four groups give three tabs,
    // and the third is titled Songs although its group has another name, so titles are not unique
    // and cannot serve as keys.
    void guessSubTabsByGroupsWithoutCodes() {
        const auto s = NetEaseHifiSections::map(
            {entryModule(u"Hi-Res"_qs, {u"h"_qs}), entryModule(u"Master"_qs, {u"m"_qs}),
             entryModule(u"For you"_qs, {u"g"_qs}, {}, {u"songs"_qs, u"artists"_qs, u"misc"_qs, u"more"_qs})},
            0, u"en"_qs);
        QStringList titles;
        for (const auto& tab : s.guessTabs) titles << tab.title;
        QCOMPARE(titles, (QStringList{u"Songs"_qs, u"Artists"_qs, u"Songs"_qs}));
        // The title is trimmed and then cut at the first separator: "Hi-Res_zone" gives "Hi". A
        // separator in front would leave nothing, so "-lead" stays whole.
        QCOMPARE(NetEaseHifiSections::guessTabTitle(u" Hi-Res_zone "_qs), u"Hi"_qs);
        QCOMPARE(NetEaseHifiSections::guessTabTitle(u"-lead"_qs), u"-lead"_qs);
    }

    // The wanted tab 2 has no cards, so the choice moves to tab 0, which has one. An empty list
    // gives 0 as well, so the result alone does not prove that a tab exists.
    void selectedGuessTabMovesOffAnEmptyOne() {
        const QList<NetEaseHifiSections::GuessTab> tabs{{u"a"_qs, {QJsonObject{{u"id"_qs, u"1"_qs}}}}, {u"b"_qs, {}}, {u"c"_qs, {}}};
        QCOMPARE(NetEaseHifiSections::resolveSelectedGuessIndex(tabs, 2), 0);
        QCOMPARE(NetEaseHifiSections::resolveSelectedGuessIndex({}, 2), 0);
    }

    // A level above 0 decides, and the text then only chooses between the vip and svip pictures:
    // level 2 beats the 5 in "SVIP 5". At level 0 the digits in the text count, and without digits
    // it is one.
    void vipBadgeAsset_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("path");
        QTest::newRow("level 9 is capped at 7") << 9 << u"VIP"_qs << u"assets/images/cloudmusic/icon_net_vip_seven.png"_qs;
        QTest::newRow("digits of the text") << 0 << u"VIP6"_qs << u"assets/images/cloudmusic/icon_net_vip_sex.png"_qs;
        QTest::newRow("svip without digits") << 0 << u"svip"_qs << u"assets/images/cloudmusic/icon_net_svip_one.png"_qs;
        QTest::newRow("level 2") << 2 << u"SVIP 5"_qs << u"assets/images/cloudmusic/icon_net_svip_twe.png"_qs;
    }
    void vipBadgeAsset() {
        QFETCH(int, level);
        QFETCH(QString, badge);
        QFETCH(QString, path);
        QCOMPARE(NetEaseMineTabController::badgeAssetPath(level, badge), path);
    }

    // The order comes from the sheet, not from the caller, and qualities that were not passed in
    // are not added.
    void qualitySheetKeepsItsOrder() {
        using P = NetEasePlaybackQualityPreference;
        QCOMPARE(NetEaseMineTabController::sheetOrder({P::standard, P::jymaster, P::dolby, P::sky}),
                 (QList<P>{P::dolby, P::jymaster, P::sky, P::standard}));
        QCOMPARE(NetEaseMineTabController::qualityIconPath(P::jyeffect), u"assets/images/netease_quality/quality_jyeffect.png"_qs);
    }

    // The set is passed by reference and grows with each page. It has to outlive the pages of one
    // list: 2 is dropped from the last page because the first one recorded it, and the second 3
    // because the first 3 did.
    void playlistPagesMergeWithoutRepeats() {
        QSet<QString> seen;
        QCOMPARE(entryIds(NetEasePlaylistTabController::unseenPlaylists({entryCard(u"1"_qs), entryCard(u"2"_qs)}, seen)),
                 (QStringList{u"1"_qs, u"2"_qs}));
        QCOMPARE(entryIds(NetEasePlaylistTabController::unseenPlaylists({}, seen)), QStringList());
        QCOMPARE(entryIds(NetEasePlaylistTabController::unseenPlaylists(
                     {entryCard(u"2"_qs), entryCard(u"3"_qs), entryCard(u"3"_qs)}, seen)),
                 (QStringList{u"3"_qs}));
    }
};

// Only a core application is started. QColor is a plain value type, so the colour test needs no
// window system.
QTEST_GUILESS_MAIN(TestNetEaseEntryTabs)
#include "tst_netease_entry_tabs.moc"
