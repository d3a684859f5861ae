/*
 * Drives MusicRepository against a fake player over HTTP and a temporary device table, checking
 * list paging, the first-song lookup, cover paths and the filling-in of song lists. Tests set a
 * route on the player, call the repository, wait for the task, then compare both the answer and
 * the requests the player recorded. The request counts matter as much as the data, since they show
 * what was chunked, shared, remembered or stopped. Database tests rely on the rows and the serial
 * that init() stores, and the repository answers only after initialize().
 */
#include "api_test_fixture.h"
#include "repository_fixture.h"
#include "data/database/database_helper.h"
#include "data/repositories/music_repository.h"
#include "platform/preferences_plugin.h"
#include "data/services/preferences/preferences_utils.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A library of `size` songs named s0000, s0001, ... served page by page.
FakeReply libraryPage(const RecordedRequest& request, int size) {
    // Pages count from zero. With size 250 and pageSize 200, page 0 gives s0000 to s0199 and page
    // 1 gives the 50 songs s0200 to s0249.
    const int page = request.queryValue("page").toInt();
    const int pageSize = request.queryValue("pageSize").toInt();
    QJsonArray songs;
    // qMin cuts the last page short. A page wholly past the end never enters the loop and is still
    // a successful reply, with an empty data array.
    for (int i = page * pageSize; i < qMin(size, (page + 1) * pageSize); ++i)
        songs.append(QJsonObject{{"name", QStringLiteral("s%1").arg(i, 4, 10, QChar('0'))},
                                 {"path", QStringLiteral("/m/%1.flac").arg(i)}});
    const QJsonObject reply{{"code", 1}, {"message", "ok"}, {"data", songs}, {"sn", "SN-1"}, {"sortType", "NAME_ASC"}};
    return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// Keeps repeats and the order the player reports, so comparing with an expected list also catches
// a chunk that was asked twice or out of turn.
QList<int> requestedPages(const FakePlayer& player) {
    QList<int> pages;
    for (const RecordedRequest& r : player.requests("/music/music_list")) pages.append(r.queryValue("page").toInt());
    return pages;
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so routes,
// counts, stored rows and remembered lookups do not carry over from one case to the next.
class TestMusicRepository : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<RepositoryFixture> m_fixture;
    // Borrowed pointers into m_fixture. They are set in init() and dangle once cleanup() has
    // destroyed the fixture.
    DatabaseHelper* m_db = nullptr;
    PreferencesPlugin* m_store = nullptr;
    PreferencesUtils* m_preferences = nullptr;
    std::unique_ptr<MusicRepository> m_repository;

    // Dereferences without a check, so it must not be called after a test has reset m_repository.
    MusicRepository& repository() { return *m_repository; }
    // Runs one list query to its end. The other query fields keep their defaults, and the default
    // token is one that nobody cancels.
    ApiResult<MusicResponse> load(int page, int pageSize, CancelToken token = {}) {
        MusicRepository::MusicListQuery query;
        query.page = page;
        query.pageSize = pageSize;
        query.cancelToken = token;
        return ApiTestFixture::await(m_repository->getMusicList(query));
    }

private slots:
    // A failing QVERIFY here leaves init() early, and Qt Test then skips the test body, so no test
    // runs on a half-built setup.
    void init() {
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->start());
        m_fixture = std::make_unique<RepositoryFixture>(m_api->clock);
        m_db = &m_fixture->db;
        m_store = &m_fixture->store;
        m_preferences = &m_fixture->preferences;
        // getLocalCoverPath() takes no serial and looks up this remembered one, so it has to match
        // the serial the table below is created for.
        m_preferences->saveDeviceSn("AA:BB-cc");
        m_repository = std::make_unique<MusicRepository>(m_api->library, m_db, m_preferences);
        // Without this call the operations answer with kNotInitialized, as
        // everyOperationNeedsInitialize() shows on a second repository.
        m_repository->initialize();
        const QString serial = QStringLiteral("AA:BB-cc");
        const QVariant null;
        const QByteArray notText("*");  // a value of the wrong type
        QVERIFY(m_fixture->createMusicTable(serial));
        using Row = QVariantMap;
        // The rows differ in what they lack. "live" has only a whole-file row (trackId 0), "t"
        // only a row for track 2, "e" an empty cover and "n" a null one. "bad" and "badPhoto" hold
        // a non-text value in one column each, to tell reads of the cover alone from reads of both
        // columns.
        for (const Row& row : {
                 Row{{"name", "a"}, {"path", "/m/a.flac"}, {"trackId", 0}, {"localPath", "/covers/a.jpg"}, {"singerPhoto", "p.jpg"}},
                 Row{{"name", "live"}, {"path", "/m/live.cue"}, {"trackId", 0}, {"localPath", "/covers/live.jpg"}, {"singerPhoto", ""}},
                 Row{{"name", "e"}, {"path", "/m/e.flac"}, {"trackId", 0}, {"localPath", ""}, {"singerPhoto", "e.jpg"}},
                 Row{{"name", "n"}, {"path", "/m/n.flac"}, {"trackId", 0}, {"localPath", null}, {"singerPhoto", "n.jpg"}},
                 Row{{"name", "t"}, {"path", "/m/t.cue"}, {"trackId", 2}, {"localPath", "/covers/t2.jpg"}, {"singerPhoto", ""}},
                 Row{{"name", "bad"}, {"path", "/m/bad.flac"}, {"trackId", 0}, {"localPath", notText}, {"singerPhoto", ""}},
                 Row{{"name", "badPhoto"}, {"path", "/m/bp.flac"}, {"trackId", 0}, {"localPath", "/covers/bp.jpg"},
                     {"singerPhoto", notText}}})
            QVERIFY(m_fixture->addSong(serial, row));
    }
    // The order is the reverse of init(). The repository was given the API's library and pointers
    // into the fixture, and the fixture was given the API's clock, so each goes before what it was
    // built on.
    void cleanup() {
        m_repository.reset();
        m_fixture.reset();
        m_api.reset();
    }

    // Uses its own repository, because the shared one is already initialized. The arguments are
    // otherwise plausible, so the missing initialize() is what ends the calls, and the zero count
    // shows that the check comes before any request.
    void everyOperationNeedsInitialize() {
        MusicRepository fresh(m_api->library, m_db, m_preferences);
        const QString expected = MusicRepository::kNotInitialized;
        QCOMPARE(ApiTestFixture::await(fresh.getMusicList({})).error.message, expected);
        QCOMPARE(ApiTestFixture::await(fresh.getLibraryFirstSong("sn")).error.message, expected);
        QCOMPARE(fresh.getLocalCoverPath("a", "/m/a.flac").error.message, expected);
        QCOMPARE(fresh.updateMusicListWithLocalPaths("AA:BB-cc", {}).error.message, expected);
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 0);
    }

    // devicePages lists the page numbers the player must see, in order, while firstSong and count
    // describe the slice the caller must get back. Chunks are 200 songs long.
    void pagesBeyondOneDeviceTransfer_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("librarySize");
        QTest::addColumn<QList<int>>("devicePages");
        QTest::addColumn<int>("firstSong");
        QTest::addColumn<int>("count");
        QTest::newRow("within one transfer") << 0 << 50 << 1000 << QList<int>{0} << 0 << 50;
        // The caller wants songs 500 to 999. 500 / 200 = 2 and 999 / 200 = 4, so pages 2 to 4
        // bring songs 400 to 999 and the first 100 must be cut off.
        QTest::newRow("page 1 of 500: device pages 2 to 4") << 1 << 500 << 2000 << QList<int>{2, 3, 4} << 500 << 500;
        // Songs 0 to 299 are wanted from a library of 250. Device page 0 brings 200 and page 1
        // only 50, so the answer holds 250 songs and is still a success.
        QTest::newRow("short chunk ends the library") << 0 << 300 << 250 << QList<int>{0, 1} << 0 << 250;
        // Songs 300 to 599 start in the middle of device page 1, which covers 200 to 399. Pages 1
        // and 2 bring 400 songs, of which the first 100 are dropped.
        QTest::newRow("unaligned start") << 1 << 300 << 2000 << QList<int>{1, 2} << 300 << 300;
    }
    void pagesBeyondOneDeviceTransfer() {
        QFETCH(int, page);
        QFETCH(int, pageSize);
        QFETCH(int, librarySize);
        QFETCH(QList<int>, devicePages);
        QFETCH(int, firstSong);
        QFETCH(int, count);
        m_api->player.setRouteHandler("GET", "/music/music_list",
                                      [librarySize](const RecordedRequest& r) { return libraryPage(r, librarySize); });
        const auto result = load(page, pageSize);
        QVERIFY(result.ok());
        QCOMPARE(requestedPages(m_api->player), devicePages);
        // The fixed device page size is checked only when the request was split. The row that fits
        // one transfer is left out of this check.
        if (devicePages.size() > 1)
            for (const RecordedRequest& r : m_api->player.requests("/music/music_list"))
                QCOMPARE(r.queryValue("pageSize"), QStringLiteral("200"));
        // code, sn and sortType come from the device's envelope and must survive the joining of
        // several replies into one.
        QCOMPARE(result->code, 1);
        QCOMPARE(result->sn, QStringLiteral("SN-1"));
        QCOMPARE(result->sortType, QStringLiteral("NAME_ASC"));
        QCOMPARE(result->data.size(), count);
        QCOMPARE(result->data.first().name, QStringLiteral("s%1").arg(firstSong, 4, 10, QChar('0')));
        // Together with the size and the first name this pins both ends of the slice: for page 1
        // of 500 the last song is 500 + 500 - 1 = 999, so "s0999".
        QCOMPARE(result->data.last().name, QStringLiteral("s%1").arg(firstSong + count - 1, 4, 10, QChar('0')));
    }

    // Scrolling the library streams its pages over one kept-alive connection.
    void aScrollUsesOneConnection() {
        // 2000 songs are enough for four pages of 300, which end at song 1199, so none of the
        // loads runs into the end of the library.
        m_api->player.setRouteHandler("GET", "/music/music_list",
                                      [](const RecordedRequest& r) { return libraryPage(r, 2000); });
        for (int page = 0; page < 4; ++page) QVERIFY(load(page, 300).ok());
        const QList<RecordedRequest> seen = m_api->player.requests("/music/music_list");
        // A lower bound is enough, because a page of 300 is split and sends more than one request.
        // It also keeps the loop below from passing on an empty list.
        QVERIFY(seen.size() >= 4);
        for (const RecordedRequest& r : seen) {
            // The same connection id throughout means that neither a new chunk nor a new page
            // opened another connection. The header check adds that no request asked for the
            // connection to be closed.
            QCOMPARE(r.connectionId, seen.first().connectionId);
            QVERIFY(r.header("connection").toLower() != "close");
        }
    }

    // 600 songs need device pages 0, 1 and 2. Page 1 answers with code 0, so page 2 is never asked
    // and the 200 songs already received from page 0 are not handed out as a partial list.
    void aFailedChunkIsTheWholeAnswer() {
        m_api->player.setRouteHandler("GET", "/music/music_list", [](const RecordedRequest& r) {
            if (r.queryValue("page") == "1") return FakeReply::json(R"({"code":0,"message":"busy","data":[]})");
            return libraryPage(r, 1000);
        });
        const auto result = load(0, 600);
        // The refusal is a readable reply, so the call itself succeeds. Callers have to look at
        // code as well as ok() to notice it.
        QVERIFY(result.ok());
        QCOMPARE(result->code, 0);
        QCOMPARE(result->message, QStringLiteral("busy"));
        QVERIFY(result->data.isEmpty());
        QCOMPARE(requestedPages(m_api->player), (QList<int>{0, 1}));
    }

    // A failure is never an empty library: the caller learns why there is no page.
    void failuresKeepTheirReason_data() {
        // road picks how the player misbehaves: "reply" answers with status and body, "hang" never
        // answers, "refuse" has its HTTP server stopped. kind is an int so that a negative value
        // can stand for a group of error kinds.
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("kind");
        const QByteArray none;
        QTest::newRow("HTTP 500") << "reply" << 500 << none << 50 << int(ApiError::Kind::BadResponse);
        // The body is valid JSON, but code is a string where a number is expected, which must
        // count as a format error and not be converted to 1.
        QTest::newRow("unreadable reply") << "reply" << 200 << QByteArray(R"({"code":"1","message":"x","data":[]})") << 50
                                          << int(ApiError::Kind::Format);
        // The body has no message field. A page size of 400 takes the split path, so this checks
        // that an error in a chunk keeps its kind just as a single reply's does.
        QTest::newRow("unreadable chunk") << "reply" << 200 << QByteArray(R"({"code":1,"data":[]})") << 400
                                          << int(ApiError::Kind::Format);
        // Which phase the clock's jump lands in depends on how far the link got: any time-out.
        constexpr int anyTimeout = -1;
        QTest::newRow("time-out") << "hang" << 0 << none << 50 << anyTimeout;
        QTest::newRow("time-out of a chunk") << "hang" << 0 << none << 400 << anyTimeout;
        QTest::newRow("refused") << "refuse" << 0 << none << 50 << int(ApiError::Kind::Connection);
    }
    void failuresKeepTheirReason() {
        QFETCH(QString, road);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, pageSize);
        QFETCH(int, kind);
        // The server is stopped before the request starts. The route set on the next line is then
        // never served, so its content does not matter for this row.
        if (road == "refuse") m_api->player.stopHttp();
        m_api->player.setRoute("GET", "/music/music_list", road == "hang" ? FakeReply::hang() : FakeReply::json(body, status));
        MusicRepository::MusicListQuery query;
        query.pageSize = pageSize;
        // A hanging route would never end an ordinary await, so that road goes through
        // awaitTimedOut(), which brings the time-out about.
        const auto result = road == "hang" ? m_api->awaitTimedOut(m_repository->getMusicList(query), 120000)
                                           : ApiTestFixture::await(m_repository->getMusicList(query));
        QVERIFY(!result.ok());
        // Only the time-out rows use a negative kind. They accept the connect, send or receive
        // phase, but still reject other kinds such as Cancelled or Connection.
        if (kind < 0) {
            using K = ApiError::Kind;
            const K got = result.error.kind;
            QVERIFY2(got == K::ConnectTimeout || got == K::SendTimeout || got == K::ReceiveTimeout,
                     qPrintable(result.error.message));
        } else {
            QCOMPARE(int(result.error.kind), kind);
        }
        QVERIFY(!result.error.message.isEmpty());
    }

    // The token is cancelled from inside the player while chunk 1 of 0 to 2 is being answered. The
    // test depends on copies of a CancelToken sharing their state: the handler cancels its own
    // copy and the load must notice through another.
    void cancellingAChunkedLoadFailsTheCall() {
        CancelToken token;
        m_api->player.setRouteHandler("GET", "/music/music_list", [token](const RecordedRequest& r) mutable {
            if (r.queryValue("page") == "1") token.cancel("left the page");
            // The page is still served in full, so the failure can only come from the cancelled
            // token and not from a bad reply.
            return libraryPage(r, 1000);
        });
        const auto result = load(0, 600, token);
        QVERIFY(!result.ok());
        QCOMPARE(result.error.kind, ApiError::Kind::Cancelled);
        // Device pages 0 and 1 were asked. Page 2 would have made it three, so the load stopped
        // between chunks.
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 2);
        // A token cancelled before the call must end it without touching the network, so the count
        // stays at 2.
        CancelToken already;
        already.cancel("gone");
        QCOMPARE(load(0, 50, already).error.kind, ApiError::Kind::Cancelled);
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 2);
    }

    void firstSongLookupIsSharedPerKey() {
        FakeReply slow = FakeReply::json(R"({"code":1,"message":"ok","data":[{"name":"Aria","path":"/m/aria.flac"}]})");
        // The delay keeps the first lookup under way when the second one starts, so the second has
        // to join it and cannot simply read a finished answer.
        slow.delayMs = 50;
        m_api->player.setRoute("GET", "/music/music_list", slow);
        // Both spellings come down to one key, because the lookup ignores surrounding blanks and
        // letter case. Neither task is awaited before both have been started.
        auto first = repository().getLibraryFirstSong(" SN-Key ");
        auto second = repository().getLibraryFirstSong("sn-key");
        const auto a = ApiTestFixture::await(std::move(first));
        const auto b = ApiTestFixture::await(std::move(second));
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 1);
        const RecordedRequest sent = m_api->player.requests("/music/music_list").first();
        // The first song is found by asking for a page of one song sorted by name, so the library
        // is not transferred.
        QCOMPARE(sent.queryValue("pageSize"), QStringLiteral("1"));
        QCOMPARE(sent.queryValue("sortType"), QStringLiteral("NAME_ASC"));
        QVERIFY(a.ok() && b.ok());
        QCOMPARE(a->value().name, QStringLiteral("Aria"));
        QCOMPARE(*b, *a);
    }

    // The count query goes out once per library revision and key, however often a page asks.
    void firstSongIsAskedOncePerRevision() {
        m_api->player.setRoute("GET", "/music/music_list",
                               FakeReply::json(R"({"code":1,"message":"ok","data":[{"name":"Aria","path":"/m/aria.flac"}]})"));
        // The first visit sends the request and the other four are answered from what it brought,
        // hence the count of 1 after the loop.
        for (int visit = 0; visit < 5; ++visit) {
            const auto kept = ApiTestFixture::await(repository().getLibraryFirstSong("SN-Key"));
            QVERIFY(kept.ok());
            QCOMPARE(kept->value().name, QStringLiteral("Aria"));
        }
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 1);
        // A different key has its own entry, so it costs one request although the library has not
        // changed.
        QVERIFY(ApiTestFixture::await(repository().getLibraryFirstSong("other")).ok());
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 2);
        m_api->player.setRoute("GET", "/music/music_list",
                               FakeReply::json(R"({"code":1,"message":"ok","data":[{"name":"Bolero","path":"/m/b.flac"}]})"));
        // Ends the revision, so the kept "Aria" may no longer be given out. The next three visits
        // cost one request between them, 2 + 1 = 3, and the lower-case key again shares the entry.
        repository().libraryChanged();
        for (int visit = 0; visit < 3; ++visit)
            QCOMPARE(ApiTestFixture::await(repository().getLibraryFirstSong("sn-key"))->value().name, QStringLiteral("Bolero"));
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 3);
    }

    // A change while the count is on its way is not hidden by the old answer.
    void aChangeDuringTheLookupAsksAgain() {
        FakeReply slow = FakeReply::json(R"({"code":1,"message":"ok","data":[{"name":"Aria","path":"/m/aria.flac"}]})");
        slow.delayMs = 30;
        m_api->player.setRoute("GET", "/music/music_list", slow);
        // Started but not awaited, so libraryChanged() arrives while the reply is still delayed.
        // The waiting caller still gets its answer, but that answer belongs to the old revision
        // and must not serve the next lookup, which makes the second request.
        auto before = repository().getLibraryFirstSong("k");
        repository().libraryChanged();
        QVERIFY(ApiTestFixture::await(std::move(before)).ok());
        QVERIFY(ApiTestFixture::await(repository().getLibraryFirstSong("k")).ok());
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 2);
    }

    // Both waiting callers receive the same failure from one request. It is not remembered, so the
    // next lookup asks again without needing libraryChanged(), which brings the count to 2.
    void aFailedFirstSongLookupIsDropped() {
        FakeReply refused = FakeReply::json(R"({"code":0,"message":"busy","data":[]})");
        refused.delayMs = 30;
        m_api->player.setRoute("GET", "/music/music_list", refused);
        auto first = repository().getLibraryFirstSong("k");
        auto joined = repository().getLibraryFirstSong("K");
        QCOMPARE(ApiTestFixture::await(std::move(first)).error.message, QStringLiteral("获取音乐库首项失败: busy"));
        QCOMPARE(ApiTestFixture::await(std::move(joined)).error.message, QStringLiteral("获取音乐库首项失败: busy"));
        m_api->player.setRoute("GET", "/music/music_list", FakeReply::json(R"({"code":1,"message":"ok","data":[]})"));
        // An empty library is a success without a value, which callers can tell apart from a
        // failed lookup.
        const auto empty = ApiTestFixture::await(repository().getLibraryFirstSong("k"));
        QVERIFY(empty.ok());
        QVERIFY(!empty->has_value());
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 2);
        // Starts a new revision, so the lookup below has to go to the player and cannot be
        // answered from the earlier success.
        repository().libraryChanged();
        // A failed request keeps its kind and reason behind the lookup's own words.
        m_api->player.setRoute("GET", "/music/music_list", FakeReply::withStatus(500));
        const auto failed = ApiTestFixture::await(repository().getLibraryFirstSong("k"));
        // The kind stays machine-readable for callers, while the message is the lookup's prefix
        // followed by the request's own text.
        QCOMPARE(failed.error.kind, ApiError::Kind::BadResponse);
        QVERIFY(failed.error.message.startsWith(QStringLiteral("获取音乐库首项失败: ")));
        QVERIFY(failed.error.message.contains(QStringLiteral("HTTP 500")));
    }

    void aLookupOutlivingTheRepositoryEndsQuietly() {
        FakeReply slow = FakeReply::json(R"({"code":1,"message":"ok","data":[]})");
        slow.delayMs = 30;
        m_api->player.setRoute("GET", "/music/music_list", slow);
        auto first = repository().getLibraryFirstSong("k");
        auto joined = repository().getLibraryFirstSong("k");
        // Destroys the repository while one caller waits for the request and another has joined
        // it. Both tasks must still finish, with Cancelled, and not hang or reach into the
        // destroyed object. The later reset in cleanup() then does nothing.
        m_repository.reset();
        QCOMPARE(ApiTestFixture::await(std::move(first)).error.kind, ApiError::Kind::Cancelled);
        QCOMPARE(ApiTestFixture::await(std::move(joined)).error.kind, ApiError::Kind::Cancelled);
    }

    void blankDeviceKeySendsNothing() {
        // The key is blank once trimmed. The repository is initialized, so this message comes from
        // the key check, and the zero count shows that it runs before the request.
        QCOMPARE(ApiTestFixture::await(repository().getLibraryFirstSong("  ")).error.message,
                 QStringLiteral("未获取到当前设备标识"));
        QCOMPARE(m_api->player.requestCount("/music/music_list"), 0);
    }

    void coverPathOfTheRememberedDevice() {
        // ignoreMessage() has to come before the call that logs. It also works as a check, because
        // Qt Test fails the test if the announced message never appears.
        QTest::ignoreMessage(QtDebugMsg, "[MusicRepository] 找到本地封面路径: /covers/a.jpg");
        // There are two layers to unwrap: the result says whether the call worked, and the
        // optional inside says whether a cover is known.
        QCOMPARE(*repository().getLocalCoverPath("a", "/m/a.flac"), std::optional<QString>("/covers/a.jpg"));
        // Only the cover column is read: a bad artist photo does not matter here.
        QTest::ignoreMessage(QtDebugMsg, "[MusicRepository] 找到本地封面路径: /covers/bp.jpg");
        QCOMPARE(*repository().getLocalCoverPath("badPhoto", "/m/bp.flac"), std::optional<QString>("/covers/bp.jpg"));
        // An empty string in the column is treated like a missing cover, so callers never receive
        // an empty path.
        QTest::ignoreMessage(QtDebugMsg, "[MusicRepository] 未找到本地封面路径 (name=e, path=/m/e.flac)");
        QVERIFY(!repository().getLocalCoverPath("e", "/m/e.flac")->has_value());
        // A value of the wrong type is logged as a warning and reaches the caller as "no cover",
        // not as an error.
        QTest::ignoreMessage(QtWarningMsg, "[MusicRepository] 查询本地封面路径失败: localPath is not text");
        QVERIFY(!repository().getLocalCoverPath("bad", "/m/bad.flac")->has_value());
    }

    void coverPathWithoutSerialOrTable() {
        // Takes the serial away that init() saved. With no device to look up, the answer is an
        // empty optional and only a debug message.
        m_store->remove("device_sn");
        QTest::ignoreMessage(QtDebugMsg, "[MusicRepository] 无法获取设备SN码");
        QVERIFY(!repository().getLocalCoverPath("a", "/m/a.flac")->has_value());
        m_preferences->saveDeviceSn("other");
        // A pattern is used because the text between the prefix and SQLite's "no such table" is
        // not fixed here.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[MusicRepository\\] 查询本地封面路径失败: .*no such table"));
        QVERIFY(!repository().getLocalCoverPath("a", "/m/a.flac")->has_value());
        // This serial cannot be turned into a table name, so the lookup ends with "table name
        // rejected". The devices table must still exist afterwards.
        m_preferences->saveDeviceSn("x\"; DROP TABLE devices; --");
        QTest::ignoreMessage(QtWarningMsg, "[MusicRepository] 查询本地封面路径失败: table name rejected");
        QVERIFY(!repository().getLocalCoverPath("a", "/m/a.flac")->has_value());
        QVERIFY(m_db->tableExists("devices"));
    }

    void listEnrichment_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("trackId");  // -1: none
        QTest::addColumn<QString>("localPath");    // "<own>": the song's own
        QTest::addColumn<QString>("singerPhoto");  // "<own>"
        QTest::newRow("whole file") << "a" << "/m/a.flac" << 0 << "/covers/a.jpg" << "p.jpg";
        // There is no row for track 3 of live.cue, so the row with trackId 0 serves. Its photo is
        // empty but not null, and it does replace the song's own photo.
        QTest::newRow("track falls back to its file") << "live" << "/m/live.cue" << 3 << "/covers/live.jpg" << "";
        QTest::newRow("track with its own row") << "t" << "/m/t.cue" << 2 << "/covers/t2.jpg" << "";
        // The only row for t.cue belongs to track 2. A song without a track id looks at trackId 0
        // alone, finds nothing and keeps both of its values.
        QTest::newRow("no track id: only whole-file rows") << "t" << "/m/t.cue" << -1 << "<own>" << "<own>";
        // The columns are taken over one by one: the null cover leaves the song's own in place
        // while the photo from the same row is still used.
        QTest::newRow("null cover keeps the song's") << "n" << "/m/n.flac" << 0 << "<own>" << "n.jpg";
        QTest::newRow("exact name and path") << "A" << "/m/a.flac" << 0 << "<own>" << "<own>";
    }
    void listEnrichment() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(int, trackId);
        QFETCH(QString, localPath);
        QFETCH(QString, singerPhoto);
        // The song starts with values of its own, so that a column left alone can be told from one
        // that was overwritten.
        MusicModel song{.name = name, .path = path, .localPath = QString("/own.jpg"), .singerPhoto = QString("own.jpg")};
        if (trackId >= 0) song.trackId = trackId;
        const auto updated = repository().updateMusicListWithLocalPaths("AA:BB-cc", {song});
        QVERIFY(updated.ok());
        QCOMPARE(updated->size(), 1);
        QCOMPARE(updated->first().localPath, localPath == "<own>" ? song.localPath : std::optional(localPath));
        QCOMPARE(updated->first().singerPhoto, singerPhoto == "<own>" ? song.singerPhoto : std::optional(singerPhoto));
        // Falling back to the whole-file row must not write its 0 into the song: track 3 stays
        // track 3.
        QCOMPARE(updated->first().trackId, song.trackId);
    }

    void listEnrichmentFailuresGiveTheListBack() {
        const QList<MusicModel> songs{MusicModel{.name = "a", .path = "/m/a.flac"},
                                      MusicModel{.name = "zz", .path = "/m/zz.flac", .title = QString("T")}};
        // The unmatched song comes back in its old place with its title intact, so the result can
        // replace the caller's list as a whole.
        QCOMPARE(*repository().updateMusicListWithLocalPaths("AA:BB-cc", songs), (QList<MusicModel>{
            MusicModel{.name = "a", .path = "/m/a.flac", .localPath = QString("/covers/a.jpg"), .singerPhoto = QString("p.jpg")},
            songs[1]}));
        QVERIFY(repository().updateMusicListWithLocalPaths("AA:BB-cc", {})->isEmpty());
        // A failure half-way gives back the very list passed in.
        const QList<MusicModel> withBad{songs[0], MusicModel{.name = "bad", .path = "/m/bad.flac"}};
        // "a" could have been filled in before "bad" fails on its non-text cover. The result must
        // equal the input, so no half-updated list gets out.
        QCOMPARE(*repository().updateMusicListWithLocalPaths("AA:BB-cc", withBad), withBad);
        QCOMPARE(*repository().updateMusicListWithLocalPaths("no-table", songs), songs);
        QCOMPARE(*repository().updateMusicListWithLocalPaths("a'); DROP TABLE devices; --", songs), songs);
        QVERIFY(m_db->tableExists("devices"));
    }
};

// Provides main() with an application object but no GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMusicRepository)
#include "tst_music_repository.moc"
