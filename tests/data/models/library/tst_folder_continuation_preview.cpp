/*
 * Checks the folder continuation preview from both ends: the reply that lists the next files, and
 * the request context that decides whether a preview may be asked for and whether two requests are
 * the same. The reply tests vary one field at a time around a valid base object from data(). The
 * context tests depend on Identity::fromRaw, which reduces differently written paths to one
 * comparable form and an optional track number.
 */
#include "data/models/library/folder_continuation_preview_request_context.h"
#include "data/models/library/folder_continuation_preview_response.h"
#include "json_fixture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// Builds a valid payload with two files, so the default total of 2 agrees with the list. Passing a
// smaller total makes the two disagree.
QJsonObject data(const QString& status = "ok", int total = 2) {
    return jsonObject(QString(R"({"version":1,"status":"%1","context_key":"c","current_path":"/m/a.flac","folder_path":"/m",
                           "files":["/m/b.flac","/m/c.flac"],"total_count":%2})").arg(status).arg(total));
}
using Context = FolderContinuationPreviewRequestContext;
using Identity = FolderContinuationPreviewTrackIdentity;
}

class TestFolderContinuationPreview : public QObject {
    Q_OBJECT
private slots:
    void displayable() {
        // The code may be the text "1" or the number 1, but 200 is not accepted as success. Status
        // is case-sensitive, so "OK" fails, and a total of 1 is too small for two files.
        QVERIFY(FolderContinuationPreviewResponse::fromJson({{"code", "1"}, {"data", data()}}).hasDisplayableItems());
        QVERIFY(!FolderContinuationPreviewResponse::fromJson({{"code", 200}, {"data", data()}}).hasDisplayableItems());
        QVERIFY(!FolderContinuationPreviewResponse::fromJson({{"code", 1}, {"data", data("OK")}}).hasDisplayableItems());
        QVERIFY(!FolderContinuationPreviewResponse::fromJson({{"code", 1}, {"data", data("ok", 1)}}).hasDisplayableItems());
        const auto missing = FolderContinuationPreviewResponse::fromJson({{"code", 1}, {"data", QJsonArray()}});
        // A data value of the wrong type does not fail the read; it gives a payload whose status
        // is "unavailable".
        QCOMPARE(missing.data.status, QString("unavailable"));
    }

    void filesAreFilteredAndCapped() {
        // Of six entries two remain: the number, the null, the text "null" and the blank text are
        // dropped, and " /b " is trimmed.
        auto d = FolderContinuationPreviewData::fromJson(jsonObject(R"({"files":[3,null,"null","  ","/a"," /b "]})"));
        QCOMPARE(d.files, QStringList({"/a", "/b"}));
        QJsonArray many;
        for (int i = 0; i < 150; ++i) many.append(QString("/f%1").arg(i));
        QJsonObject o = data("ok", 99);
        o["files"] = many;
        d = FolderContinuationPreviewData::fromJson(o);
        QCOMPARE(d.files.size(), 100);
        // The list is cut to 100 before the check, so a total of 99 is too small. A total of 100
        // is enough even though 150 files were sent.
        QVERIFY(!d.hasDisplayableItems());
        o["total_count"] = 100;
        QVERIFY(FolderContinuationPreviewData::fromJson(o).hasDisplayableItems());
    }

    void trackIdentities_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("trackId");  // 0: none given
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("resolved");  // -1: none
        QTest::addColumn<bool>("concrete");
        // %23 decodes to #, so escapes must be resolved before the track suffix is looked for. The
        // path is also lowercased, and "track3" gives 3.
        QTest::newRow("escaped with suffix") << "/mnt/My%20Music/Live.cue%23track3" << 0 << "/mnt/my music/live.cue" << 3 << true;
        // The given id 3 beats the 5 in the suffix, yet the suffix is still removed from the path.
        QTest::newRow("explicit id wins") << "/m/live.cue#track=5" << 3 << "/m/live.cue" << 3 << true;
        QTest::newRow("file uri") << "file:///home/u/A.flac" << 0 << "/home/u/a.flac" << -1 << true;
        // %zz is not a valid escape, so the path stays undecoded; the outer spaces are still
        // trimmed.
        QTest::newRow("broken escape") << " /m/100%zz.flac " << 0 << "/m/100%zz.flac" << -1 << true;
        QTest::newRow("plus stays") << "/m/a+b.flac" << 0 << "/m/a+b.flac" << -1 << true;
        QTest::newRow("network in capitals") << "SMB://nas/Music/x.flac" << 0 << "smb://nas/music/x.flac" << -1 << true;
        QTest::newRow("web address") << "https://x/y.mp3" << 0 << "https://x/y.mp3" << -1 << false;
        QTest::newRow("app source id") << "external_com.vessany.qqmusic:1" << 0 << "external_com.vessany.qqmusic:1" << -1 << false;
        QTest::newRow("no song") << "" << 0 << "" << -1 << false;
    }
    void trackIdentities() {
        QFETCH(QString, raw);
        QFETCH(int, trackId);
        QFETCH(QString, path);
        QFETCH(int, resolved);
        QFETCH(bool, concrete);
        // The table uses 0 for no id, and it must become nullopt here, or it would be passed on as
        // an explicit track id.
        const auto id = Identity::fromRaw(raw, trackId ? std::optional<qint64>(trackId) : std::nullopt);
        QCOMPARE(id.path, path);
        QCOMPARE(id.trackId.value_or(-1), resolved);
        QCOMPARE(id.isConcrete(), concrete);
        QVERIFY(id.matches(raw, trackId ? std::optional<qint64>(trackId) : std::nullopt));
    }

    void eligibilityAndEquivalence() {
        const Context::Endpoint device{"http", "10.0.0.2", 5000, "aa-bb-cc-dd-ee-ff"};
        Context a{device, Identity::fromRaw(QString("/m/a.flac"), std::nullopt), "ctx", 1, true};
        QVERIFY(a.isEligible());
        Context b = a;
        b.endpointIdentity->serial = std::nullopt;  // serial missing on one side: same device
        QVERIFY(a.isEquivalentTo(b));
        // Serials match without regard to letter case or to - and : as separators.
        b.endpointIdentity->serial = "AA:BB:CC:DD:EE:FF";
        QVERIFY(a.isEquivalentTo(b));
        b.endpointIdentity->serial = "11:22:33:44:55:66";
        QVERIFY(!a.isEquivalentTo(b));
        // Start again from a copy of a; the different serial set above would otherwise hide the
        // effect of the play mode.
        b = a;
        b.playMode = 3;
        QVERIFY(!a.isEquivalentTo(b));
        b = a;
        b.endpointIdentity.reset();
        QVERIFY(!a.isEquivalentTo(b));
        QCOMPARE(b.ineligibleReason(), QString("endpoint_unavailable"));
        Context web = a;
        web.trackIdentity = Identity::fromRaw(QString("https://x/y.mp3"), std::nullopt);
        QCOMPARE(web.ineligibleReason(), QString("non_physical_path"));
        // The web path is still in place, so this also fixes the order of the reasons: a non-local
        // source is reported ahead of a non-physical path.
        web.isLocalSource = false;
        QCOMPARE(web.ineligibleReason(), QString("non_local_source"));
    }
};

QTEST_GUILESS_MAIN(TestFolderContinuationPreview)
#include "tst_folder_continuation_preview.moc"
