/*
 * Checks the account page's data and the edits a user can make to playlists, profile and avatar,
 * over a scripted platform. The overview comes in two steps: a callback gets the first screenful,
 * then the returned payload adds the slower counts. Edits check their arguments and the login
 * before sending, and then read the platform's code, where an expired login also clears the stored
 * one. Tests that need a request to stay open use held replies and either the stage's clock or an
 * explicit release to move on.
 */
#include "data/services/streaming/streaming_service_profile.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "kugou_stage.h"
#include <QNetworkReply>
#include <QtTest>

// Lets the error code be a column of a test data table, which goes through QVariant.
Q_DECLARE_METATYPE(KugouPlaylistMutationErrorCode)

// The account's profile and overview, own-playlist and profile edits.
class TestKugouMineAccount : public QObject {
    Q_OBJECT
    static bool signIn(KugouStage& s) { return s.finish(s.service->auth()->isLoggedIn()).value_or(false); }
    static KugouMineAccountService& mine(KugouStage& s) { return *s.service->mineAccount(); }

private slots:
    void signedOutOverviewAsksNothing() {
        KugouStage s;
        QVERIFY(s.start());
        // Without this the stage's player would hand over its login.
        s.kugou.loggedIn = false;
        bool called = false;
        const auto out = s.finish(mine(s).fetchMineOverview(false, [&](const KugouMineOverviewPayload&) { called = true; }));
        QVERIFY(out && out->ok());
        // Signed out is not an error: the overview succeeds with a placeholder name, without the
        // early callback and without a single request.
        QCOMPARE((*out)->user.nickname, QStringLiteral("USER NAME"));
        QVERIFY(!called);
        QCOMPARE(s.platform.tls.requests().size(), 0);
    }

    void overviewShowsTheFirstScreenfulThenTheCounts() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.answerData("/user/info", QJsonObject{{"user", QJsonObject{{"nickname", "Inner"}, {"avatar", "http://a/{size}/p.jpg"}}},
                                                        {"nickname", "Outer"}});
        // The liked-songs container is listed beside a real own playlist, but only the latter
        // shows among the own playlists, hence the size of 1 below.
        s.platform.answerData("/favorite/self/list", QJsonObject{{"list", QJsonArray{QJsonObject{{"playlist_id", "g_2_0"}, {"name", "我喜欢"}},
                                                                                     QJsonObject{{"playlist_id", "p1"}, {"name", "Mine"}}}}});
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", QJsonArray{QJsonObject{{"song_id", "1"}, {"song_name", "A"}, {"album_img", "http://c/1.jpg"}}}}});
        s.platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
        // The page is empty and the total is 7, so a count of 7 can only come from the total.
        s.platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}, {"total", 7}});
        s.platform.answerData("/favorite/album/list", QJsonObject{{"albums", QJsonArray{}}, {"total", 3}});
        s.platform.answerData("/playhistory/get_recent", QJsonObject{{"records", QJsonArray{QJsonObject{{"song_id", "9"}, {"song_name", "R"}}}}});
        std::optional<KugouMineOverviewPayload> first;
        const auto out = s.finish(mine(s).fetchMineOverview(false, [&](const KugouMineOverviewPayload& p) { first = p; }));
        QVERIFY2(out && out->ok(), out && !out->ok() ? qPrintable(out->message()) : "");
        QVERIFY(first);
        QCOMPARE(first->user.nickname, QStringLiteral("Outer"));  // the top level wins
        // The {size} mark is filled in with 1024 and the address is raised to https.
        QCOMPARE(first->user.avatarUrl, QStringLiteral("https://a/1024/p.jpg"));
        // The callback comes before the counts are in, so it still shows 0 here and 7 in the final
        // payload.
        QCOMPARE(first->favoriteSingers, qint64(0));
        QCOMPARE(first->favoriteSongCovers, QStringList({"https://c/1.jpg"}));
        QCOMPARE(first->selfPlaylists.playlists.size(), 1);
        QCOMPARE((*out)->favoriteSingers, qint64(7));
        QCOMPARE((*out)->favoriteAlbums, qint64(3));
        // The history reply has no total, so its one record is counted.
        QCOMPARE((*out)->recentPlayed, qint64(1));
    }

    void slowCountFallsBackToZeroAfterEightSeconds() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        // A blank nickname is treated like none and gives the placeholder name.
        s.platform.answerData("/user/info", QJsonObject{{"nickname", "  "}});
        s.platform.answer("/favorite/album/list", FakeReply::hang());
        bool first = false;
        // Shared with the detached coroutine, so the slot stays valid for whichever of the two
        // ends last.
        auto out = std::make_shared<std::optional<KugouMineAccountService::Result<KugouMineOverviewPayload>>>();
        // The lambda captures nothing, because it is a temporary that is gone after this
        // statement. What the coroutine needs comes in as parameters, which are kept in its frame.
        Async::startDetached([](KugouMineAccountService& m, bool& shown, auto slot) -> QCoro::Task<> {
            *slot = co_await m.fetchMineOverview(false, [&shown](const KugouMineOverviewPayload&) { shown = true; });
        }(mine(s), first, out), "overview");
        // The clock may move only once the count request is open; moved earlier, the time would
        // pass before the wait for the count has begun.
        QTRY_VERIFY(first && s.platform.count("/favorite/album/list") == 1);
        QVERIFY(!*out);
        // Moves the stage's clock, so the test does not spend the eight seconds for real.
        s.clock.advance(KugouMineAccountService::kCountTimeoutMs);
        QTRY_VERIFY(out->has_value());
        QVERIFY(**out);
        QCOMPARE((**out)->user.nickname, QStringLiteral("USER NAME"));
        // Only the slow count is given up; the overview as a whole still succeeds.
        QCOMPARE((**out)->favoriteAlbums, qint64(0));
        // The late answer lands while the service is still there.
        s.platform.tls.releaseHeld(FakeKugouPlatform::success(QJsonObject{}));
        // Waits until no reply object is left, so the late answer is handled before the stage is
        // torn down.
        QTRY_VERIFY(s.network.findChildren<QNetworkReply*>().isEmpty());
    }

    // The rename rows show the order of the checks: the id comes first, then the name, then the
    // login. A row with two faults expects the code of the earlier check.
    void playlistEditsCheckBeforeSending_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<KugouPlaylistMutationErrorCode>("code");
        using E = KugouPlaylistMutationErrorCode;
        QTest::newRow("rename no id, no name") << "rename" << " " << " " << true << E::invalidPlaylistId;
        QTest::newRow("rename no name") << "rename" << " " << "p1" << false << E::emptyPlaylistName;
        QTest::newRow("rename signed out") << "rename" << "New" << "p1" << false << E::loginRequired;
        QTest::newRow("delete no extra id") << "delete" << "" << " " << true << E::invalidPlaylistExtraId;
        QTest::newRow("delete signed out") << "delete" << "" << "x1" << false << E::loginRequired;
    }
    void playlistEditsCheckBeforeSending() {
        QFETCH(QString, op);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(bool, signedIn);
        QFETCH(KugouPlaylistMutationErrorCode, code);
        KugouStage s;
        QVERIFY(s.start());
        s.kugou.loggedIn = signedIn;
        QCOMPARE(signIn(s), signedIn);
        const int before = s.platform.tls.requests().size();
        // A delete takes the id column as the extra id and has no use for the name.
        const auto out = s.finish(op == "rename" ? mine(s).renameMinePlaylist(name, id) : mine(s).deleteMinePlaylist(id));
        QVERIFY(out && !out->ok());
        QCOMPARE(out->error(), code);
        QCOMPARE(s.platform.tls.requests().size(), before);
    }

    void refusedDeleteIsDeleteFailedAndExpiredIsLoginRequired() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.queue("/favorite/delete/list", FakeReply::json(R"({"error_code":20017,"status":0,"error_msg":"nope"})"));
        // Another refusal by the platform is a plain failure and must not be taken for a lost
        // login.
        QCOMPARE(s.finish(mine(s).deleteMinePlaylist("x1"))->error(), KugouPlaylistMutationErrorCode::deleteFailed);
        s.platform.queue("/favorite/delete/list", FakeReply::json(R"({"error_code":300003,"status":0,"error_msg":""})"));
        QCOMPARE(s.finish(mine(s).deleteMinePlaylist("x1"))->error(), KugouPlaylistMutationErrorCode::loginRequired);
        // Polled, as the stored login may be cleared a little after the call has returned.
        QTRY_VERIFY(!s.finish(s.service->auth()->getStoredAuthState())->has_value());
    }

    void songEditsCheckTheSongFirst() {
        KugouStage s;
        QVERIFY(s.start());
        s.kugou.loggedIn = false;
        // The user is signed out as well, yet the message is about the song, so the song check
        // comes before the login check.
        QCOMPARE(s.finish(mine(s).addSongToMinePlaylist("p1", "0"))->message(), QStringLiteral("歌曲信息缺失"));
        QCOMPARE(s.finish(mine(s).removeSongFromMinePlaylist("p1", " ", "5"))->message(),
                 QStringLiteral("歌曲关联信息缺失，请刷新歌单后重试"));
        QCOMPARE(s.platform.tls.requests().size(), 0);
    }

    void profileEditReadsTheInnerCode() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        // The outer code reports success while the status inside data is 1, and the inner one
        // decides: the edit counts as refused.
        s.platform.queue("/user/update_nickname", FakeReply::json(R"({"error_code":0,"status":1,"data":{"status":1}})"));
        const auto refused = s.finish(mine(s).updateMineUserName(" Nick "));
        QCOMPARE(refused->message(), QStringLiteral("昵称修改失败"));
        QCOMPARE(s.platform.bodies("/user/update_nickname").first().value("nickname").toString(), QStringLiteral("Nick"));
        // The avatar takes three steps: upload the bytes, send the returned name to
        // "/user/update_pic", then read the profile again. The name sits two levels deep in this
        // reply.
        s.platform.queue("/user/upload_avatar", FakeReply::json(R"({"error_code":0,"status":0,"data":{"data":{"url":"av.png"}}})"));
        // Data that is plain text has no inner status to check, so the outer code stands.
        s.platform.queue("/user/update_pic", FakeReply::json(R"({"error_code":0,"data":"done"})"));
        s.platform.answerData("/user/info", QJsonObject{{"nickname", "Nick"}});
        const auto user = s.finish(mine(s).updateMineUserAvatar(QByteArray("png")));
        QVERIFY2(user && user->ok(), user && !user->ok() ? qPrintable(user->message()) : "");
        // The bytes travel as Base64: "png" becomes "cG5n".
        QCOMPARE(s.platform.bodies("/user/upload_avatar").first().value("avatar_data").toString(), QStringLiteral("cG5n"));
        QCOMPARE(s.platform.bodies("/user/update_pic").first().value("pic").toString(), QStringLiteral("av.png"));
        QCOMPARE((*user)->nickname, QStringLiteral("Nick"));
    }

    // A path the platform does not serve answers 404 at once: the rename ends with that text
    // (no hang, login kept) and the double names the path it had no route for.
    void renameOnAnUnservedPathFailsAtOnce() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        const auto refused = s.finish(mine(s).updateMineUserName(QStringLiteral("Nick")));
        QVERIFY(refused && !refused->ok());
        QCOMPARE(refused->message(), QStringLiteral("not found"));
        // Only an expired login may sign the user out, so a 404 has to be of another kind.
        QVERIFY(refused->kind() != OutcomeKind::LoginExpired);
        QCOMPARE(s.platform.unserved(), QStringList{QStringLiteral("/user/update_nickname")});
        QVERIFY(s.finish(s.service->auth()->isLoggedIn()).value_or(false));
    }

    void ownListCoversAreLookedUpFourAtATime() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        QJsonArray lists;
        // The entries carry no cover, so each of the ten lists needs a song read to get one.
        for (int i = 1; i <= 10; ++i)
            lists.append(QJsonObject{{"playlist_id", QStringLiteral("p%1").arg(i)}, {"name", QStringLiteral("List %1").arg(i)}, {"song_count", 2}});
        s.platform.answerData("/favorite/self/list", QJsonObject{{"list", lists}});
        // Replies are held back, so the number of open requests shows how many run side by side.
        s.platform.answer("/favorite/song", FakeReply::hang());
        const FakeReply cover = FakeKugouPlatform::success(QJsonObject{{"songs", QJsonArray{QJsonObject{{"album_img", "http://c/x.jpg"}}}}});
        auto out = std::make_shared<std::optional<FavoritePageResult>>();
        const FavoriteSectionDefinition own = *StreamingFavoriteTab::of(s.service->profile())->section("kugou_self_playlists");
        Async::startDetached([](StreamingFavorites& favorites, FavoriteSectionDefinition section, auto slot) -> QCoro::Task<> {
            *slot = co_await favorites.loadSection(section, 50, std::nullopt);
        }(*s.service->favorites(), own, out), "own lists");
        // Ten lists go out in waves of 4, 4 and 2. The next wave starts only after the held
        // replies are released, so the sent count goes 4, 8, 10 while at most four are open.
        for (const int sent : {4, 8, 10}) {
            QTRY_COMPARE(s.platform.tls.heldCount(), sent == 10 ? 2 : 4);
            QCOMPARE(s.platform.count("/favorite/song"), sent);
            s.platform.tls.releaseHeld(cover);
        }
        QTRY_VERIFY(out->has_value());
        QVERIFY((*out)->page);
        QCOMPARE((*out)->page->items.size(), 10);
        // The last list comes from the final wave of two, so its cover shows that the look-ups
        // reach the end of the page.
        QCOMPARE((*out)->page->items.last().artworkUrl, QStringLiteral("https://c/x.jpg"));
    }

    void avatarNameFromAFileList() {
        // A blank name of the result's own hides the nested one.
        QCOMPARE(KugouMineAccountService::extractUploadedAvatarName(QJsonObject{{"pic", ""}, {"data", QJsonObject{{"url", "n.png"}}}}),
                 QString());
        // Within a file list, an entry with a blank name is passed over and the next one is tried,
        // which gives "f.png".
        QCOMPARE(KugouMineAccountService::extractUploadedAvatarName(
                     QJsonObject{{"files", QJsonArray{QJsonObject{{"url", ""}}, QJsonObject{{"name", "f.png"}}}}}),
                 QStringLiteral("f.png"));
    }
};

QTEST_GUILESS_MAIN(TestKugouMineAccount)
#include "tst_kugou_mine_account.moc"
