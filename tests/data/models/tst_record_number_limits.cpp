/*
 * Feeds JSON replies holding numbers beyond the 64-bit integer range to several model readers and
 * checks what each makes of them. The data-driven test picks a reader by name from a table of
 * callables and compares whether it accepted the record. A separate test checks a lenient reader
 * field by field. The reader names in the data rows must match the table's keys.
 */
#include "data/models/library/album_item.h"
#include "data/models/library/local_album_action_result.h"
#include "data/models/library/local_library_batch_response.h"
#include "data/models/library/playlist_response.h"
#include "data/models/storage/server_model.h"
#include "data/models/storage/ve_link_directory.h"
#include "json_fixture.h"
#include <QTest>
#include <functional>

// Numbers past 64 bits must never be cast to an integer: the strict readers
// refuse the record, the lenient ones read them as absent.
class TestRecordNumberLimits : public QObject {
    Q_OBJECT
    using Reads = std::function<bool(const QJsonObject&)>;

    // Reduces every reader's optional result to a bool, so models of different types share one
    // signature and one test body. A name with no key here makes QHash::value return an empty
    // std::function, and calling that throws std::bad_function_call.
    static QHash<QString, Reads> readers() {
        return {
            {"album row", [](const QJsonObject& o) { return AlbumItem::tryFromJson(o).has_value(); }},
            {"playlists", [](const QJsonObject& o) { return PlaylistResponse::tryFromJson(o).has_value(); }},
            {"server", [](const QJsonObject& o) { return ServerModel::tryFromJson(o).has_value(); }},
            {"directory", [](const QJsonObject& o) { return VeLinkDirectory::tryFromJson(o).has_value(); }},
            {"batch", [](const QJsonObject& o) { return LocalLibraryBatchResponse::tryFromJson(o).has_value(); }},
        };
    }

private slots:
    void strictReadersRefuseHugeNumbers_data() {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("reads");
        // %1 stands without quotes, so the replacement becomes a bare JSON number. Each row
        // replaces it in its own copy and leaves the template intact.
        const QByteArray album = R"({"id":%1,"name":"a","path":"/a","trackCount":1,"lastModified":0,"addalbum":0})";
        // Just below the qint64 maximum of 9223372036854775807, so a large id alone is no ground
        // for refusal. The -1e19 row lies below the minimum of about -9.22e18.
        QTest::newRow("album id fits") << "album row" << QByteArray(album).replace("%1", "9000000000000000000") << true;
        QTest::newRow("album id 1e300") << "album row" << QByteArray(album).replace("%1", "1e300") << false;
        QTest::newRow("album id -1e19") << "album row" << QByteArray(album).replace("%1", "-1e19") << false;
        QTest::newRow("playlist count 1e300") << "playlists"
            << QByteArray(R"({"playlists":[{"playListId":1,"playListName":"p","songCount":1e300}]})") << false;
        // Pairs with the 1e19 row: the same field in an equally bare object is accepted, so the
        // refusal there comes from the size of the number.
        QTest::newRow("server login 1") << "server" << QByteArray(R"({"isLogin":1})") << true;
        QTest::newRow("server login 1e19") << "server" << QByteArray(R"({"isLogin":1e19})") << false;
        QTest::newRow("directory page 1e300") << "directory" << QByteArray(R"({"path":"/","page":1e300,"items":[]})") << false;
        QTest::newRow("batch index 1e300") << "batch"
            << QByteArray(R"({"code":1,"outcomes":[{"index":1e300,"success":true}]})") << false;
        QTest::newRow("batch playlist -1e300") << "batch" << QByteArray(R"({"code":1,"playlistId":-1e300})") << false;
        QTest::newRow("batch revision fits") << "batch" << QByteArray(R"({"code":1,"revisionAfter":12})") << true;
    }
    void strictReadersRefuseHugeNumbers() {
        QFETCH(QString, reader);
        QFETCH(QByteArray, reply);
        QFETCH(bool, reads);
        QCOMPARE(readers().value(reader)(jsonObject(reply)), reads);
    }

    // Oversized values cost only their own field: revision and count become 0 while completed
    // keeps its 3. A fraction that fits is cut, not rounded up, so 4.5 gives 4.
    void albumReceiptReadsHugeCountsAsZero() {
        const auto r = LocalAlbumActionResult::fromJson(
            jsonObject(R"({"status":"OK","revision":1e300,"count":-1e300,"completed":3,"total":4.5})"));
        QCOMPARE(r.revision, 0);
        QCOMPARE(r.count, 0);
        QCOMPARE(r.completed, 3);
        QCOMPARE(r.total, 4);
    }
};

QTEST_GUILESS_MAIN(TestRecordNumberLimits)
#include "tst_record_number_limits.moc"
