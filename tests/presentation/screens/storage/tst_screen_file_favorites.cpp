#include "connected_shell_stage.h"
#include "fake_player_file_favorites.h"
#include "my_app.h"
#include "providers/toast_utils.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

// The file favourites over the real root, reached from the storage hub on a
// loopback player whose file manager can list, browse and play them: the
// list with its source badges, a favourite of 250 entries paged by cursor
// (pages overlapping, one failing once behind the footer's Retry), a file
// played, a sub-folder entered and the root crumb leaving the browser.
namespace {
const QByteArray kFavorites =
    R"({"isSuccess":true,"browseSupported":true,"playSupported":true,"items":[)"
    R"({"id":5,"displayName":"Jazz","displayPath":"/storage/ABCD-1234/Jazz","sourceType":" usb "},)"
    R"({"id":6,"displayName":"Archive","displayPath":"smb://10.0.0.5/archive","sourceType":"SMB"}]})";
}  // namespace

class TestScreenFileFavorites : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakePlayerFileFavorites favorites;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-F", R"({"httpFileFavoritesV1":true})")) return false;
            favorites.listReply = kFavorites;
            QStringList files;
            for (int i = 0; i < 249; ++i) files << QStringLiteral("track-%1.flac").arg(i, 3, 10, QChar('0'));
            favorites.tree[""] = {{"Live"}, files};
            favorites.tree["/Live"] = {{}, {"encore.flac", "notes.txt"}};
            favorites.overlap = 3;
            favorites.install(player);
            return showAndConnect();
        }
        QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
        QList<RecordedRequest> browses() const { return player.requests("/server/favorites/browse"); }
        QQuickItem* list() const { return item("file-favorite-list"); }
        // Scrolls the favourite's list to its end, its footer above the shell's bars, as a user does.
        bool scrollToEnd() {
            QQuickItem* view = list();
            if (!view) return false;
            const qreal end = view->property("originY").toReal() + view->property("contentHeight").toReal() +
                              view->property("bottomMargin").toReal() - view->height();
            view->setProperty("contentY", qMax(end, view->property("originY").toReal()));
            return true;
        }
        int entries() const {
            QQuickItem* view = list();
            return view ? view->property("count").toInt() : -1;
        }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void listBrowsePageAndPlay_data() { QmlScreenStage::addWindowSizes(); }
    void listBrowsePageAndPlay() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.resizeTo(size));
        s.player.clearLog();
        s.favorites.failingOnce = {"at100"};
        QVERIFY(s.open("home-feature-files", "file-storage-page"));
        QVERIFY(s.open("file-storage-favorites", "file-favorites-page"));
        QTRY_COMPARE(s.text("file-favorite-name-1"), QString("Archive"));
        QCOMPARE(s.text("file-favorite-source-0"), QString("USB"));
        QCOMPARE(s.text("file-favorite-source-1"), QString("SMB"));
        QVERIFY(!s.shot("file_favorites_" + suffix).isEmpty());

        // The favourite's root: its first page by favourite id, 100 at a time.
        QVERIFY(s.open("file-favorite-item-5", "file-favorite-browse-page"));
        QTRY_COMPARE(s.entries(), 100);
        const RecordedRequest first = s.browses().first();
        QCOMPARE(first.queryValue("protocolVersion"), QString("1"));
        QCOMPARE(first.queryValue("favoriteId"), QString("5"));
        QCOMPARE(first.queryValue("limit"), QString("100"));
        QVERIFY(!first.query.hasQueryItem("nodeRef"));
        QCOMPARE(QJsonDocument::fromJson(first.body).object().value("limit").toInt(), 100);
        QCOMPARE(s.text("file-favorite-breadcrumb-0"), QString("Root Directory"));
        QCOMPARE(s.text("file-favorite-breadcrumb-1"), QString("Jazz"));

        // The second page fails once: the footer offers Retry, then paging goes on to the end.
        QVERIFY(s.scrollToEnd());
        QTRY_VERIFY(s.item("file-favorite-load-more-retry"));
        QVERIFY(!s.shot("file_favorite_folder_retry_" + suffix).isEmpty());
        QVERIFY(s.click("file-favorite-load-more-retry"));
        // Still at the end of the list, the view may ask for the last page at once.
        QTRY_VERIFY(s.entries() >= 200);
        QVERIFY(s.scrollToEnd());
        QTRY_COMPARE(s.entries(), 250);
        QCOMPARE(s.browses().size(), 4);  // three pages and the one retried
        QCOMPARE(s.browses().last().queryValue("cursor"), QString("at200"));
        QVERIFY(!s.item("file-favorite-load-more-progress"));

        // A file plays by its node reference.
        QVERIFY(s.scrollToEnd());
        QTRY_VERIFY(s.item("file-favorite-entry-/track-248.flac"));
        QVERIFY(s.click("file-favorite-entry-/track-248.flac"));
        QTRY_COMPARE(s.player.requestCount("/server/favorites/play"), 1);
        const QJsonObject play = QJsonDocument::fromJson(s.player.requests("/server/favorites/play").first().body).object();
        QCOMPARE(play.value("nodeRef").toString(), QString("/track-248.flac"));
        QCOMPARE(play.value("protocolVersion").toInt(), 1);

        // A sub-folder by its node reference; the root crumb leaves the browser from any depth.
        QVERIFY(QMetaObject::invokeMethod(s.list(), "positionViewAtBeginning"));
        QTRY_VERIFY(s.item("file-favorite-entry-/Live"));
        QVERIFY(s.click("file-favorite-entry-/Live"));
        QTRY_COMPARE(s.text("file-favorite-breadcrumb-2"), QString("Live"));
        QTRY_COMPARE(s.entries(), 2);
        QCOMPARE(s.browses().last().queryValue("nodeRef"), QString("/Live"));
        QVERIFY(!s.shot("file_favorite_folder_" + suffix).isEmpty());
        QVERIFY(s.leave("file-favorite-breadcrumb-0", "file-favorite-browse-page"));
        QVERIFY(s.item("file-favorites-page"));
        QVERIFY(s.leave("file-favorites-back", "file-favorites-page"));
        QVERIFY(s.leave("file-storage-back", "file-storage-page"));
    }
};

QTEST_MAIN(TestScreenFileFavorites)
#include "tst_screen_file_favorites.moc"
