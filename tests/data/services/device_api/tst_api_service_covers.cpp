/*
 * Checks how covers and singer photos are requested from the device, how the replies are parsed
 * and how covers are written to disk. init() gives every test and every data row a fresh fixture,
 * temporary folder and CoverSyncService, so files left by one can't affect the next. The disk
 * tests mostly go through fetchAndSave, which fetches from the fake player, saves what came back
 * and returns the reply as JSON; the parser tests call CoversApi directly. File names are worked
 * out with the same coverFileName that saving has to agree with.
 */
#include "api_test_fixture.h"
#include "data/models/library/cover_response.h"
#include "data/models/library/singer_photo_response.h"
#include "data/services/media_sync/cover_sync_service.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>


namespace {
using Entries = QList<QPair<QString, QString>>;

QByteArray b64(const QByteArray& bytes) { return bytes.toBase64(); }

// One entry of a cover reply as the device would send it, with the image as base64. Empty content
// gives an empty string, not a missing field.
QByteArray coverItem(const QString& name, const QByteArray& content) {
    return QJsonDocument(QJsonObject{{"songName", name}, {"coverContent", QString::fromLatin1(b64(content))}})
        .toJson(QJsonDocument::Compact);
}

// A file that can't be opened reads as empty, so callers compare with content that isn't empty;
// otherwise a missing file would pass.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TestApiServiceCovers : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiTestFixture> fx;
    std::unique_ptr<QTemporaryDir> dir;
    // Declared after fx because it is built from pointers into the fixture: members are destroyed
    // in reverse order, so this one goes first.
    std::unique_ptr<CoverSyncService> coverSync;

    // Fetches covers and saves them the way the cover sync does.
    QJsonObject fetchAndSave(const QList<QPair<QString, QString>>& entries) {
        // A failed fetch is replaced by the default value, whose code isn't 1, so nothing is saved
        // for it.
        const CoverResponse covers = ApiTestFixture::await(fx->covers->getMusicCoversAlternative(entries))
                                         .valueOr(CoverResponse::defaultValue());
        const QJsonObject result = covers.toJson();
        const QJsonArray items = result.value("data").toArray();
        // Both conditions matter: a reply with code 0 may still carry items, and those must not
        // reach the disk.
        if (covers.code == 1 && !items.isEmpty()) coverSync->saveCoverImages(items);
        return result;
    }

    QString coversDir() const { return dir->path() + "/covers"; }
    // Hidden files are listed too, so a cover saved under a name with a leading dot would be
    // noticed. A folder that doesn't exist gives an empty list.
    QStringList coverFiles() const { return QDir(coversDir()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    // Qt Test calls this before each test function and again before each data row.
    void init() {
        fx = std::make_unique<ApiTestFixture>();
        QVERIFY(fx->start());
        dir = std::make_unique<QTemporaryDir>();
        coverSync = std::make_unique<CoverSyncService>(
            MediaFileSyncService::Dependencies{fx->api.get(), fx->covers, nullptr, fx->clock, dir->path()});
    }

    // Covers and singer photos share one wire format and differ in the route, the list name and
    // the two field names, so the same check serves both.
    void sendsTheBracketFormExactly_data() {
        QTest::addColumn<bool>("covers");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("covers") << true << "/music/cover" << "musicList" << "title" << "path";
        QTest::newRow("singer photos") << false << "/music/singer/photo" << "singerList" << "artistName" << "artistPath";
    }
    void sendsTheBracketFormExactly() {
        QFETCH(bool, covers);
        QFETCH(QString, route);
        QFETCH(QString, list);
        QFETCH(QString, first);
        QFETCH(QString, second);
        fx->player.setRoute("POST", route, FakeReply::json(R"({"code":1,"message":"ok","data":[]})"));
        // The second entry has no path. Its part must still be sent, with an empty value, so that
        // each index has both fields.
        const Entries entries = {{"Song A", "/m/a b.flac"}, {"歌曲 B", ""}};
        if (covers)
            ApiTestFixture::await(fx->covers->getMusicCoversAlternative(entries));
        else
            QVERIFY(ApiTestFixture::await(fx->covers->getSingerPhotos(entries)).ok());

        QCOMPARE(fx->player.requestCount(route), 1);
        const RecordedRequest r = fx->player.requests(route).first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.queryValue("ip"), QString("127.0.0.1"));
        QCOMPARE(r.header("accept"), QByteArray("*/*; charset=UTF-8"));
        const QByteArray contentType = r.header("content-type");
        // The two dashes at the end belong to the boundary parameter itself. They are cut off
        // here, so the variable below holds the boundary without them.
        const QByteArray prefix = "multipart/form-data; boundary=--";
        QVERIFY2(contentType.startsWith(prefix), contentType.constData());
        const QByteArray boundary = contentType.mid(prefix.size());
        // The boundary is built from the fixture's clock, which lets the test work out the exact
        // body in advance.
        const QByteArray expectedBoundary =
            "vessany-boundary-" + QByteArray::number(fx->clock.now().toMSecsSinceEpoch());
        QCOMPARE(boundary, expectedBoundary);

        // A delimiter line is two dashes plus the boundary, and the boundary itself starts with
        // two, which makes the four here. For the first cover title the field name comes out as
        // musicList[0][title].
        auto part = [&](int index, const QString& field, const QString& value) {
            return "----" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
                   QStringLiteral("%1[%2][%3]").arg(list).arg(index).arg(field).toUtf8() + "\"\r\n\r\n" +
                   value.toUtf8() + "\r\n";
        };
        // Two entries give four parts, title before path for each index. The closing delimiter is
        // followed by the literal END, which has to match as well.
        const QByteArray expected = part(0, first, "Song A") + part(0, second, "/m/a b.flac") +
                                    part(1, first, "歌曲 B") + part(1, second, "") + "----" + boundary +
                                    "--\r\nEND";
        QCOMPARE(r.body, expected);
    }

    void readsCoverReplies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("names");
        // A bare list counts as code 1. Entries that aren't objects are skipped, so the 7
        // disappears; title stands in for songName, and S2 is kept without any content.
        QTest::newRow("bare list named by title") << QByteArray(R"([{"title":"T1","coverContent":"AA=="},7,{"songName":"S2"}])")
                                                 << 1 << QStringList{"T1", "S2"};
        QTest::newRow("object") << QByteArray(R"({"code":1,"message":"m","data":[{"songName":"S","coverContent":"x"}]})")
                                << 1 << QStringList{"S"};
        QTest::newRow("code 0 unchanged") << QByteArray(R"({"code":0,"message":"busy","data":[]})") << 0 << QStringList{};
        QTest::newRow("object without data list") << QByteArray(R"({"code":1,"message":"m","data":{}})") << -1 << QStringList{};
        // The object form is stricter than the bare list: one item without coverContent fails the
        // whole reply.
        QTest::newRow("item missing content") << QByteArray(R"({"code":1,"message":"m","data":[{"songName":"S"}]})") << -1 << QStringList{};
        QTest::newRow("text") << QByteArray(R"("nope")") << -1 << QStringList{};
    }
    void readsCoverReplies() {
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QStringList, names);
        // QJsonDocument takes only an array or an object at the top level. The row with a plain
        // string is therefore wrapped in a list, and its first element is taken out again.
        const QJsonDocument doc = QJsonDocument::fromJson(body.startsWith('"') ? "[" + body + "]" : body);
        const QJsonValue value = body.startsWith('"') ? doc.array().first() : doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        const ApiResult<CoverResponse> parsed = CoversApi::parseCoverData(value);
        // Code -1 marks the rows that must fail to parse. They have to report a Format error, and
        // the default value then supplies the code and the message.
        QCOMPARE(parsed.ok(), code != -1);
        if (!parsed.ok()) QCOMPARE(parsed.error.kind, ApiError::Kind::Format);
        const CoverResponse result = parsed.valueOr(CoverResponse::defaultValue());
        QCOMPARE(int(result.code), code);
        if (code == -1) QCOMPARE(result.message, QString("获取封面失败"));
        QStringList got;
        for (const CoverItem& item : result.data) got << item.songName;
        QCOMPARE(got, names);
    }

    void readsSingerPhotoReplies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("items");
        // Code 200 is turned into 1, the entry that isn't an object is dropped, and a missing
        // message gets the standard success text.
        QTest::newRow("200 becomes 1") << QByteArray(R"({"code":200,"data":[{"artistName":"A","coverContent":"x"},3]})") << 1 << "歌手头像获取成功" << 1;
        // A missing code gives -1, but the reply still parses and keeps its message and item. A -1
        // here therefore doesn't prove a failure.
        QTest::newRow("no code") << QByteArray(R"({"message":"m","data":[{"artistName":"A"}]})") << -1 << "m" << 1;
        QTest::newRow("other code kept") << QByteArray(R"({"code":7,"data":[]})") << 7 << "歌手头像获取成功" << 0;
        QTest::newRow("code not an integer") << QByteArray(R"({"code":"x","data":[]})") << -1 << "获取歌手头像失败" << 0;
        QTest::newRow("data not a list") << QByteArray(R"({"code":1,"message":"m","data":{}})") << -1 << "获取歌手头像失败" << 0;
        // Unlike covers, a bare list is not accepted for singer photos.
        QTest::newRow("list body") << QByteArray(R"([{"artistName":"A"}])") << -1 << "获取歌手头像失败" << 0;
    }
    void readsSingerPhotoReplies() {
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(int, items);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        const ApiResult<SingerPhotoResponse> parsed =
            CoversApi::parseSingerPhotoData(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
        // The failure text decides, not the code, because the row without a code is a successful
        // parse with code -1.
        QCOMPARE(parsed.ok(), message != "获取歌手头像失败");
        const SingerPhotoResponse result = parsed.valueOr(SingerPhotoResponse::defaultValue());
        QCOMPARE(int(result.code), code);
        QCOMPARE(result.message, message);
        QCOMPARE(int(result.data.size()), items);
    }

    void savesReturnedCoversAndSkipsBadOnes() {
        // Three items, of which one can be saved: "Broken" has no content and "@@@" isn't base64.
        // A bad item must not stop the good one from being written.
        fx->player.setRoute("POST", "/music/cover",
                           FakeReply::json("{\"code\":1,\"message\":\"ok\",\"data\":[" + coverItem("A/B: 1", "jpeg-a") + "," +
                                           coverItem("Broken", {}) + R"(,{"songName":"Bad","coverContent":"@@@"}]})"));
        const QJsonObject result =
            fetchAndSave({{"A/B: 1", "/c/a.jpg"}, {"Bad", "/c/b.jpg"}});
        QCOMPARE(result.value("code").toInt(), 1);
        // The bad items stay in the returned reply; they are left out only when saving.
        QCOMPARE(result.value("data").toArray().size(), 3);
        // The device sent no path. It is filled in from the requested entry and is needed later
        // for the file name.
        QCOMPARE(result.value("data").toArray().first().toObject().value("path").toString(), QString("/c/a.jpg"));
        const QString file = coversDir() + "/" + CoverSyncService::coverFileName("A/B: 1", "/c/a.jpg");
        // The slash and the colon become underscores, and a name that had to be changed or has a
        // path gets a suffix after "~" to keep it apart from others.
        QVERIFY(QFileInfo(file).fileName().startsWith("cover_A_B_ 1~"));
        QCOMPARE(readFile(file), QByteArray("jpeg-a"));
        QCOMPARE(coverFiles(), QStringList{QFileInfo(file).fileName()});  // the undecodable one wrote nothing
    }

    void failingRepliesGiveTheFailureValueAndWriteNothing_data() {
        QTest::addColumn<FakeReply>("reply");
        // The content here is valid base64, so it is the code alone that keeps the file from being
        // written.
        QTest::newRow("code 0") << FakeReply::json(R"({"code":0,"message":"busy","data":[{"songName":"S","coverContent":"AAAA"}]})");
        QTest::newRow("HTTP 500") << FakeReply::withStatus(500, R"({"code":500})");
        QTest::newRow("dropped") << FakeReply::drop();
        QTest::newRow("not JSON") << FakeReply::json("<html>");
    }
    void failingRepliesGiveTheFailureValueAndWriteNothing() {
        QFETCH(FakeReply, reply);
        fx->player.setRoute("POST", "/music/cover", reply);
        fx->player.setRoute("POST", "/music/singer/photo", reply);
        const QJsonObject covers = fetchAndSave({{"S", "/s.jpg"}});
        const auto photos = ApiTestFixture::await(fx->covers->getSingerPhotos({{"A", "/a.jpg"}}));
        // The device's own failure code is an answer; a transport or format failure is a failure.
        QCOMPARE(photos.ok(), covers.value("code").toInt() == 0);
        if (covers.value("code").toInt() != 0) {
            // The whole value is compared, so nothing from the failed reply may leak into it.
            QCOMPARE(covers, CoverResponse::defaultValue().toJson());
            QCOMPARE(photos.valueOr(SingerPhotoResponse::defaultValue()), SingerPhotoResponse::defaultValue());
        }
        QVERIFY(coverFiles().isEmpty());
    }

    void withoutLocalAddressNothingIsSent() {
        // A separate service whose address lookup returns an empty string. The device is still
        // set, so the missing local address is what makes both calls fail before anything is sent.
        ApiService api(&fx->network, fx->clock, [](const QString&) { return QString(); });
        api.setCurrentDeviceSource(&fx->device);
        CoversApi covers(api);
        QCOMPARE(ApiTestFixture::await(covers.getMusicCoversAlternative({{"S", "/s"}})).error.kind,
                 ApiError::Kind::EndpointUnavailable);
        QCOMPARE(ApiTestFixture::await(covers.getSingerPhotos({{"A", "/a"}})).error.kind,
                 ApiError::Kind::EndpointUnavailable);
        QCOMPARE(fx->player.requests().size(), 0);
    }

    void cancellingThePhotoRequestReachesTheCaller() {
        CancelToken early;
        // Cancelled before the call, so the request must not go out at all.
        early.cancel("gone");
        const auto before = ApiTestFixture::await(fx->covers->getSingerPhotos({{"A", "/a"}}, early));
        QCOMPARE(before.error.kind, ApiError::Kind::Cancelled);
        QCOMPARE(fx->player.requests().size(), 0);

        fx->player.setRoute("POST", "/music/singer/photo", FakeReply::hang());
        CancelToken token;
        // Connected before the call starts, so that it fires when the request arrives. The lambda
        // holds a copy of the token, and cancelling the copy has to reach the call; the route
        // hangs, so no reply can end the wait first.
        connect(&fx->player, &FakePlayer::requestReceived, this, [token]() mutable { token.cancel("page closed"); });
        const auto during = ApiTestFixture::await(fx->covers->getSingerPhotos({{"A", "/a"}}, token));
        QCOMPARE(during.error.kind, ApiError::Kind::Cancelled);
    }

    // Names come from the device: none may write outside the covers folder,
    // and every one still gets its own file there.
    void hostileNamesStayInsideTheCoversFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent escape") << "../../x";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("hidden") << ".bashrc";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("windows") << "C:\\evil\\..\\x";
        QTest::newRow("newline") << "line\nbreak";
        // A control character and a formatting character that reverses the text direction; neither
        // may survive in a file name.
        QTest::newRow("control") << QString("a") + QChar(0x7) + QChar(0x202E) + "b";
        QTest::newRow("400 bytes") << QString(400, u'x');
        // Short in characters but long in bytes: each one takes three in UTF-8, 450 in all.
        // Cutting by characters could still go past the limit of 128 bytes.
        QTest::newRow("long CJK") << QString(150, QChar(0x6B4C));
    }
    void hostileNamesStayInsideTheCoversFolder() {
        QFETCH(QString, name);
        const QString fileName = CoverSyncService::coverFileName(name);
        QVERIFY(fileName.startsWith("cover_"));
        QVERIFY(fileName.endsWith(".jpg"));
        QVERIFY(!fileName.contains('/') && !fileName.contains('\\') && !fileName.contains(".."));
        QVERIFY(fileName.toUtf8().size() <= 128);
        for (QChar c : fileName) QVERIFY(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format);
        QCOMPARE(CoverSyncService::coverFileName(name), fileName);  // stable

        fx->player.setRoute("POST", "/music/cover", FakeReply::json("{\"code\":1,\"message\":\"ok\",\"data\":[" +
                                                                   coverItem(name, "img") + "]}"));
        // The path is empty, so saving has to arrive at the same name as coverFileName called with
        // the name alone.
        fetchAndSave({{name, ""}});
        QCOMPARE(coverFiles(), QStringList{fileName});
        QCOMPARE(readFile(coversDir() + "/" + fileName), QByteArray("img"));
        // Looks at the parent folder, hidden entries included, to show that nothing was written
        // beside the covers folder.
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"covers"});
    }

    void sameNamedSongsKeepTheirOwnFiles() {
        fx->player.setRoute("POST", "/music/cover",
                           FakeReply::json("{\"code\":1,\"message\":\"ok\",\"data\":[" + coverItem("Intro", "first") + "," +
                                           coverItem("Intro", "second") + "]}"));
        // The reply holds two items with the same name and no path, so they can be matched to the
        // entries only by order: the first gets /a/cover.jpg and the second /b/cover.jpg.
        fetchAndSave({{"Intro", "/a/cover.jpg"}, {"Intro", "/b/cover.jpg"}});
        QCOMPARE(readFile(coversDir() + "/" + CoverSyncService::coverFileName("Intro", "/a/cover.jpg")), QByteArray("first"));
        QCOMPARE(readFile(coversDir() + "/" + CoverSyncService::coverFileName("Intro", "/b/cover.jpg")), QByteArray("second"));
        // Names that only look alike once cleaned do not share a file either.
        QVERIFY(CoverSyncService::coverFileName("a/b") != CoverSyncService::coverFileName("a_b"));
    }

    void theSameCoverTwiceWritesOneFileLaterWinning() {
        const QJsonArray items = {QJsonObject{{"songName", "S"}, {"coverContent", QString(b64("old"))}},
                                  QJsonObject{{"songName", "S"}, {"coverContent", QString(b64("new"))}}};
        // The result counts the files written, not the items passed in: two items for the same
        // song give 1.
        QCOMPARE(coverSync->saveCoverImages(items), 1);
        QCOMPARE(readFile(coversDir() + "/" + CoverSyncService::coverFileName("S")), QByteArray("new"));
        // A name that needs no cleaning and comes without a path is used as it is, with no "~"
        // suffix.
        QCOMPARE(CoverSyncService::coverFileName("plain name"), QString("cover_plain name.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestApiServiceCovers)
#include "tst_api_service_covers.moc"
