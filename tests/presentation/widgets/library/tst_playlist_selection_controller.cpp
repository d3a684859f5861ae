/*
 * Checks how a playlist reply becomes a view state, what the controller asks its source for, and
 * how cover paths become URLs and grid cells. Replies come from playlistReply and are either
 * judged directly by a static call or served by ScriptedPlaylists, which answers from memory and
 * logs the flag of each request. A load delivers its reply through a coroutine task, so the
 * controller test polls for the outcome instead of reading it straight after the call.
 */
#include "presentation/widgets/library/playlist_cover_rules.h"
#include "presentation/widgets/library/playlist_selection_controller.h"
#include <QSignalSpy>
#include <QTest>

using State = PlaylistSelectionController::ViewState;
using Error = PlaylistSelectionController::ErrorKind;
using Reply = PlaylistListSource::Reply;
// QVariant must know the type before a data table can carry it; addColumn and QFETCH below pass
// whole replies. The macro has to stand at global scope, outside the namespace.
Q_DECLARE_METATYPE(PlaylistListSource::Reply)

namespace {
// Ids run from 10 and names from List 0, so index 1 is id 11, List 1. The code stays optional
// because a missing code is a success while code 0 is a refusal.
PlaylistResponse playlistReply(std::optional<qint64> code, std::optional<QString> message, int count) {
    PlaylistResponse r = PlaylistResponse::defaultValue();
    r.code = code;
    r.message = message;
    for (int i = 0; i < count; ++i) {
        PlaylistItem item;
        item.playListId = 10 + i;
        item.playListName = QStringLiteral("List %1").arg(i);
        item.songCount = i;
        r.playlists << item;
    }
    return r;
}

class ScriptedPlaylists final : public PlaylistListSource {
public:
    Reply next;
    QList<bool> asked;  // includeCatalogRevision of every request
    QCoro::Task<Reply> playlists(bool includeCatalogRevision) override {
        asked << includeCatalogRevision;
        Reply copy = next;  // an lvalue co_return would move the script away
        co_return copy;
    }
};
}  // namespace

class TestPlaylistSelectionController : public QObject {
    Q_OBJECT

private slots:
    void judgesTheReply_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<State>("state");
        QTest::addColumn<Error>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("no code is a success") << Reply{playlistReply(std::nullopt, std::nullopt, 2), {}} << State::List
                                              << Error::None << "";
        QTest::newRow("code 1") << Reply{playlistReply(1, "ok", 1), {}} << State::List << Error::None << "";
        QTest::newRow("no playlists") << Reply{playlistReply(1, std::nullopt, 0), {}} << State::Empty << Error::None << "";
        QTest::newRow("failed request, shown as it stands")
            << Reply{playlistReply(-1, QStringLiteral("获取歌单列表失败"), 0), {}} << State::Error << Error::DeviceMessage
            << "获取歌单列表失败";
        // Three playlists come with code 0, so the code outranks the content: the state is Error,
        // not List.
        QTest::newRow("refusal without a message") << Reply{playlistReply(0, std::nullopt, 3), {}} << State::Error
                                                   << Error::Default << "";
        QTest::newRow("loader refused") << Reply{std::nullopt, QStringLiteral("device changed")} << State::Error
                                        << Error::Network << "device changed";
    }
    void judgesTheReply() {
        QFETCH(Reply, reply);
        QFETCH(State, state);
        QFETCH(Error, error);
        QFETCH(QString, text);
        const auto verdict = PlaylistSelectionController::judge(reply);
        QCOMPARE(verdict.state, state);
        QCOMPARE(verdict.errorKind, error);
        QCOMPARE(verdict.errorText, text);
    }

    void batchModeAsksForCatalogueRevisions() {
        ScriptedPlaylists source;
        source.next = Reply{playlistReply(1, std::nullopt, 2), {}};
        PlaylistSelectionController controller;
        controller.setSource(&source);
        controller.load();
        QTRY_COMPARE(controller.state(), State::List);
        controller.setSelectedCount(3);
        controller.load();
        // The state may still be List from the first load, so the second request is awaited before
        // the state is read again.
        QTRY_COMPARE(source.asked.size(), 2);
        QTRY_COMPARE(controller.state(), State::List);
        QCOMPARE(source.asked, (QList<bool>{false, true}));
        QCOMPARE(controller.item(1).value("playListId").toLongLong(), 11);
        QCOMPARE(controller.item(1).value("playListName").toString(), QString("List 1"));
        QVERIFY(controller.item(5).isEmpty());
    }

    void playlistCoversFromTheDevice() {
        const QString base = "http://127.0.0.1:5000";
        // A bare # would start the URL's fragment and cut the path off after c, so it must arrive
        // as %23.
        QCOMPARE(PlaylistCoverRules::coverUrl(base, "/mnt/usb/a b/c#1.jpg"),
                 QString("http://127.0.0.1:5000/music/cover?path=%2Fmnt%2Fusb%2Fa%20b%2Fc%231.jpg"));
        QCOMPARE(PlaylistCoverRules::cellCount({}, base), 0);
        QCOMPARE(PlaylistCoverRules::cellCount({"/a.jpg"}, ""), 0);  // no device
        QCOMPARE(PlaylistCoverRules::cellCount({"/a.jpg"}, base), 1);
        // The list is padded to four cells, with the covers in front and empty strings behind
        // them.
        const QStringList two = PlaylistCoverRules::cellSources({"/a.jpg", "/b.jpg"}, base);
        QCOMPARE(two.size(), 4);
        QVERIFY(!two.at(0).isEmpty() && !two.at(1).isEmpty());
        QVERIFY(two.at(2).isEmpty() && two.at(3).isEmpty());  // default pictures in the bottom row
    }
};

// No window is shown, so a core application is enough; QTRY_COMPARE still needs its event loop.
QTEST_GUILESS_MAIN(TestPlaylistSelectionController)
#include "tst_playlist_selection_controller.moc"
