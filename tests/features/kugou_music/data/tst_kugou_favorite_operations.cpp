/*
 * Checks how a Kugou favourite is looked up and changed, against a scripted platform and player
 * held by a KugouStage. Look-ups read the liked-songs container from "/favorite/self/list" and
 * then page through "/favorite/song"; changes go to "/favorite/oper/". A song change is also kept
 * on the app's side, so later look-ups and section pages reflect it although the scripted list
 * stays the same. That record belongs to the login and goes with it. The tests sign in before they
 * send a change, and they count requests as well as compare results, because needless reads are
 * failures here too.
 */
#include "data/services/streaming/streaming_service_profile.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "features/kugou_music/data/kugou_favorite_song_overrides.h"
#include "kugou_stage.h"
#include <QJsonDocument>
#include <QtTest>

namespace kugou_favorite_ops_test {
QJsonObject likedSong(const QString& id, const QString& extra = {}) {
    return {{"song_id", id}, {"song_name", "Song " + id}, {"song_extra_id", extra}};
}
QJsonArray likedPage(int first, int count) {
    QJsonArray out;
    // The end is exclusive: likedPage(1, 50) gives ids 1 to 50 with extra ids x1 to x50, so
    // neither 77 nor 999999 is on it.
    for (int i = first; i < first + count; ++i) out.append(likedSong(QString::number(i), "x" + QString::number(i)));
    return out;
}
// The playlist_id here is the one an add has to carry in its own request.
const QJsonObject kOwnLists{{"list", QJsonArray{QJsonObject{{"playlist_id", "g_2_0"}, {"name", "我喜欢"}, {"playlist_extra_id", "2"}}}}};

// Signed in with the player's login, the liked-songs container listed.
bool signIn(KugouStage& s) {
    s.platform.answerData("/favorite/self/list", kOwnLists);
    // An empty result from finish() counts as not signed in, so QVERIFY(signIn(s)) fails for a
    // stalled call as well as for a refused one.
    return s.finish(s.service->auth()->isLoggedIn()).value_or(false);
}
KugouFavoriteOperations& ops(KugouStage& s) { return *s.service->favoriteOperations(); }
QList<QJsonObject> playerEvents(KugouStage& s) {
    QList<QJsonObject> out;
    // A body that is not a JSON object turns into an empty object, which then fails on its fields
    // and not here.
    for (const RecordedRequest& r : s.player.requests("/kugou/music/bi")) out << QJsonDocument::fromJson(r.body).object();
    return out;
}
}  // namespace kugou_favorite_ops_test
using namespace kugou_favorite_ops_test;

// The favourite state found by paging through the user's lists, and the
// changes sent under "/favorite/oper/", laid over the lists at once.
class TestKugouFavoriteOperations : public QObject {
    Q_OBJECT
private slots:
    void songLookUpReadsTheContainerOnce() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        // The same full page answers every page request, and a total of 5000 would need 100 pages
        // of 50. Neither a short page nor the total can end this look-up, so only the page limit
        // does.
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", likedPage(1, 50)}, {"total", 5000}});
        const auto state = s.finish(ops(s).fetchSongFavoriteState("999999"));
        QVERIFY(state && state->ok());
        // A song that is not found is a success with a default state, not an error.
        QCOMPARE(**state, KugouFavoriteState{});
        // 40 pages, one container read before them: 41 requests, not 80.
        QCOMPARE(s.platform.count("/favorite/song"), 40);
        QCOMPARE(s.platform.count("/favorite/self/list"), 1);
        QCOMPARE(s.platform.faults, QStringList());
    }

    void songLookUpStopsAtAShortPageAndMatchesIdsAsNumbers() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        // The queued reply serves the first request only, and the standing answer below serves the
        // later ones. The first look-up therefore sees 50 songs of 51, goes on, and finds 77 on
        // page two.
        s.platform.queue("/favorite/song", FakeKugouPlatform::success(QJsonObject{{"songs", likedPage(1, 50)}, {"total", 51}}));
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{likedSong("77", "e77")}}});
        const auto found = s.finish(ops(s).fetchSongFavoriteState(" 0077 "));
        QVERIFY(found && found->ok());
        QCOMPARE(**found, (KugouFavoriteState{true, "e77"}));
        const auto missing = s.finish(ops(s).fetchSongFavoriteState("78"));
        QCOMPARE(**missing, KugouFavoriteState{});
        // Two pages for the first look-up and one for the second, whose only page holds a single
        // song and so ends it.
        QCOMPARE(s.platform.count("/favorite/song"), 3);
    }

    void likedSongAnswersFromTheChangeUntilTheLoginChanges() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        // The platform's list stays empty throughout, so a positive state can only come from the
        // recorded change.
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{}}});
        s.platform.answer("/favorite/oper/song", FakeReply::json(R"({"error_code":0,"status":0,"data":{}})"));
        // A reply with status 0 is a success for these requests.
        const auto set = s.finish(ops(s).setSongFavorite(true, {}, "501"));
        QVERIFY2(set && set->ok(), set && !set->ok() ? qPrintable(set->message()) : "");
        QCOMPARE(**set, (KugouFavoriteState{true, "501"}));
        const QJsonObject sent = s.platform.bodies("/favorite/oper/song").first();
        QCOMPARE(sent.value("cmd").toInt(), 1);
        QCOMPARE(sent.value("playlist_id").toString(), QStringLiteral("g_2_0"));
        // No extra id was passed in and the list has none to offer, so the song id takes its place
        // in the request and in the returned state.
        QCOMPARE(sent.value("song_extra_id").toString(), QStringLiteral("501"));
        // Counted after the change, so that any list read made by the change itself is not blamed
        // on the look-up below.
        const int songReads = s.platform.count("/favorite/song");
        const auto state = s.finish(ops(s).fetchSongFavoriteState("501"));
        QCOMPARE(**state, (KugouFavoriteState{true, "501"}));
        QCOMPARE(s.platform.count("/favorite/song"), songReads);
        // Polled, since the player's event may arrive after setSongFavorite has already returned.
        QTRY_VERIFY(!playerEvents(s).isEmpty());
        const QJsonObject event = playerEvents(s).last();
        QCOMPARE(event.value("eventId").toString(), QStringLiteral("Favor"));
        QCOMPARE(event.value("action").toInt(), 1);
        QCOMPARE(event.value("mediaType").toString(), QStringLiteral("song"));
        QCOMPARE(event.value("pageId").toString(), QStringLiteral("UserFavorite"));

        // Another account on the player: the change was the old account's.
        KugouDeviceLoginState other;
        other.isLoggedIn = true;
        other.userId = "u-200";
        other.token = "tok-200";
        other.deviceId = "dev-kg-1";
        QVERIFY(s.finish(s.service->auth()->applyRemoteAuth(other)));
        // The same look-up now goes back to the platform: one more read, made as u-200, and the
        // empty list decides.
        const auto after = s.finish(ops(s).fetchSongFavoriteState("501"));
        QCOMPARE(**after, KugouFavoriteState{});
        QCOMPARE(s.platform.count("/favorite/song"), songReads + 1);
        QCOMPARE(s.platform.bodies("/favorite/song").last().value("userid").toString(), QStringLiteral("u-200"));
    }

    void logoutDropsTheChanges() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", likedPage(1, 3)}});
        s.platform.answer("/favorite/oper/song", FakeReply::json(R"({"error_code":0,"data":{}})"));
        // Removal is asked for by song id alone; the extra id x2 in the request comes from the
        // liked page.
        QVERIFY(s.finish(ops(s).setSongFavorite(false, {}, "2"))->ok());
        QCOMPARE(s.platform.bodies("/favorite/oper/song").first().value("song_extra_id").toString(), QStringLiteral("x2"));
        const auto page = s.finish(s.service->favorites()->loadSection(
            *StreamingFavoriteTab::of(s.service->profile())->section("kugou_songs"), 20, std::nullopt));
        QVERIFY(page && page->page);
        QCOMPARE(page->page->items.size(), 2);  // the removed song is left out at once
        QVERIFY(s.finish(s.service->auth()->clearAuth()));
        // The same player login is taken again, so the change is gone because of the logout and
        // not because of a different user.
        QVERIFY(signIn(s));
        const auto again = s.finish(s.service->favorites()->loadSection(
            *StreamingFavoriteTab::of(s.service->profile())->section("kugou_songs"), 20, std::nullopt));
        // All three songs are back: the scripted list never lost song 2, only the local change hid
        // it.
        QCOMPARE(again->page->items.size(), 3);
    }

    void refusedAddIsForgivenWhenTheListShowsIt() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.answer("/favorite/oper/song", FakeReply::json(R"({"error_code":20001,"error_msg":"重复收藏"})"));
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{likedSong("42", "e42")}}});
        // The platform refuses the add, but its list already holds 42, so the wanted state exists
        // and the call succeeds with the listed extra id.
        const auto set = s.finish(ops(s).setSongFavorite(true, {}, "42"));
        QVERIFY(set && set->ok());
        QCOMPARE(**set, (KugouFavoriteState{true, "e42"}));
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{}}});
        // With 43 absent from the list the refusal stands, and the platform's own message reaches
        // the caller.
        const auto failed = s.finish(ops(s).setSongFavorite(true, {}, "43"));
        QVERIFY(failed && !failed->ok());
        QCOMPARE(failed->message(), QStringLiteral("重复收藏"));
    }

    // Each row has one fault, so the message tells which check refused it. The rows say nothing
    // about which check runs first.
    void refusedBeforeSending_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("message");
        QTest::newRow("song 0") << "song" << " 0 " << true << "歌曲信息缺失";
        QTest::newRow("song signed out") << "song" << "5" << false << "请先登录";
        QTest::newRow("album blank") << "album" << "  " << true << "专辑信息缺失";
        QTest::newRow("playlist 0") << "playlist" << "0" << true << "歌单信息缺失";
        QTest::newRow("singer signed out") << "singer" << "9" << false << "请先登录";
    }
    void refusedBeforeSending() {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(bool, signedIn);
        QFETCH(QString, message);
        KugouStage s;
        QVERIFY(s.start());
        // The signed-out rows merely skip this step. The change is refused even though the stage's
        // player could supply a login.
        if (signedIn) QVERIFY(signIn(s));
        // Taken after signing in, so the requests of the sign-in do not count.
        const int before = s.platform.tls.requests().size();
        std::optional<KugouFavoriteOperations::Result<KugouFavoriteState>> out;
        if (kind == "song") out = s.finish(ops(s).setSongFavorite(true, {}, id));
        else if (kind == "album") out = s.finish(ops(s).setAlbumFavorite(id, true));
        else if (kind == "playlist") out = s.finish(ops(s).setPlaylistFavorite({"/playlist/songs"}, true, {}, id));
        else out = s.finish(ops(s).setSingerFavorite(false, id));
        QVERIFY(out && !out->ok());
        QCOMPARE(out->message(), message);
        QCOMPARE(s.platform.tls.requests().size(), before);
    }

    void albumRemovalNeedsItsExtraId() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.answerData("/favorite/album/list",
                              QJsonObject{{"albums", QJsonArray{QJsonObject{{"album_id", "a1"}, {"album_extra_id", "ax1"}}}}});
        s.platform.answer("/favorite/oper/album", FakeReply::json(R"({"error_code":0,"data":{}})"));
        const auto removed = s.finish(ops(s).setAlbumFavorite("a1", false));
        QVERIFY(removed && removed->ok());
        QCOMPARE(s.platform.bodies("/favorite/oper/album").first().value("album_extra_id").toString(), QStringLiteral("ax1"));
        QCOMPARE(s.platform.bodies("/favorite/oper/album").first().value("cmd").toInt(), 2);
        // The list knows only a1, so a2 has no extra id to send, and the removal ends before
        // "/favorite/oper/album" is asked a second time.
        const auto unknown = s.finish(ops(s).setAlbumFavorite("a2", false));
        QVERIFY(unknown && !unknown->ok());
        QCOMPARE(unknown->message(), QStringLiteral("收藏专辑信息缺失"));
        QCOMPARE(s.platform.count("/favorite/oper/album"), 1);
        // An add whose reply names no extra id.
        const auto added = s.finish(ops(s).setAlbumFavorite("a3", true));
        // Unlike a removal, an add succeeds without an extra id and leaves it empty in the state.
        QCOMPARE(**added, (KugouFavoriteState{true, {}}));
    }

    void expiredLoginOnAnOperationClearsIt() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.answer("/favorite/oper/singer", FakeReply::json(R"({"error_code":300003,"error_msg":""})"));
        const auto out = s.finish(ops(s).setSingerFavorite(true, "s1"));
        QVERIFY(out && !out->ok());
        QVERIFY(out->kind() == OutcomeKind::LoginExpired);
        // The expired code does more than fail the call: the stored login is dropped, so an empty
        // optional is expected here.
        QVERIFY(!s.finish(s.service->auth()->getStoredAuthState())->has_value());
    }
};

// Runs on a core application without a GUI. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestKugouFavoriteOperations)
#include "tst_kugou_favorite_operations.moc"
