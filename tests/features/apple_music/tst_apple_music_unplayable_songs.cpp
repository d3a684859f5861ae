/*
 * Checks which songs the player's reports leave dimmed as unplayable, and which one they leave
 * preparing. Both answers come from the same frames but follow different rules: a mark stays until
 * that very song plays, whereas preparing ends with playing, stopping or a failure that belongs to
 * it. Frames arrive through the socket's signal in the first table and directly through
 * handleFrame elsewhere.
 */
#include "fake_clock.h"
#include "data/services/realtime/web_socket_service.h"
#include "features/apple_music/application/apple_music_unplayable_songs.h"
#include <QSignalSpy>
#include <QtTest>

namespace {
// Leaves out an empty request or next id, so a frame without them lacks the field instead of
// carrying an empty one.
QString songFrame(const QString& state, const QString& songId, const QString& requestId = {}, const QString& next = {}) {
    QJsonObject o{{"type", "appleMusicPlaybackState"}, {"state", state}, {"songId", songId}};
    if (!requestId.isEmpty()) o.insert("requestId", requestId);
    if (!next.isEmpty()) o.insert("nextSongId", next);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
}  // namespace

class TestAppleMusicUnplayableSongs : public QObject {
    Q_OBJECT
private slots:
    // Which of the songs A and B the player's reports leave dimmed.
    void framesDimTheSongs_data() {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("dimmed");
        QTest::newRow("unplayable") << QStringList{songFrame("unplayable", "A")} << "A";
        QTest::newRow("skipped") << QStringList{songFrame("skipped", "B")} << "B";
        // Playing is the proof that the song works after all, and it lifts the mark of that song
        // only; the next row plays B and A stays dimmed.
        QTest::newRow("playing after all") << QStringList{songFrame("skipped", "A"), songFrame("playing", "A")} << "";
        QTest::newRow("another playing keeps it")
            << QStringList{songFrame("unplayable", "A"), songFrame("playing", "B")} << "A";
        // Neither the end of playback nor a failure says that the song has become playable, so the
        // mark outlives both.
        QTest::newRow("stopped and failed keep it")
            << QStringList{songFrame("unplayable", "A"), songFrame("stopped", ""), songFrame("failed", "A")} << "A";
        QTest::newRow("snake case") << QStringList{R"({"type":"appleMusicPlaybackState","state":"unplayable","song_id":"B"})"}
                                    << "B";
        // The type is compared with its exact case; one different letter and the frame is ignored.
        QTest::newRow("type in another case")
            << QStringList{R"({"type":"ApplemusicPlaybackState","state":"unplayable","songId":"A"})"} << "";
        QTest::newRow("no json") << QStringList{"not json", "[1]"} << "";
    }
    void framesDimTheSongs() {
        QFETCH(QStringList, frames);
        QFETCH(QString, dimmed);
        FakeClock clock;
        WebSocketService socket(clock);
        AppleMusicUnplayableSongs songs(&socket);
        // Emitting the socket's signal, rather than calling the handler, also proves that the
        // constructor made the connection.
        for (const QString& f : frames) emit socket.messageReceived(f);
        QStringList shown;
        for (const char* id : {"A", "B"})
            if (songs.contains(id)) shown << id;
        QCOMPARE(shown.join(u','), dimmed);
    }

    // Which of the songs A and B the player's own reports leave preparing (no tap here announced them).
    void framesTellWhatThePlayerPrepares_data() {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("preparing");
        QTest::newRow("preparing") << QStringList{songFrame("preparing", "A")} << "A";
        QTest::newRow("then playing") << QStringList{songFrame("preparing", "A"), songFrame("playing", "A")} << "";
        // At most one song is preparing here: B takes the place of A, with no frame that ends A
        // first.
        QTest::newRow("another prepares next") << QStringList{songFrame("preparing", "A"), songFrame("preparing", "B")} << "B";
        QTest::newRow("unplayable moves on to the next")
            << QStringList{songFrame("preparing", "A"), songFrame("unplayable", "A", {}, "B")} << "B";
        // With no next song named there is nothing to move on to, so preparing simply ends.
        QTest::newRow("skipped without a next") << QStringList{songFrame("preparing", "A"), songFrame("skipped", "A")} << "";
        QTest::newRow("its failure") << QStringList{songFrame("preparing", "A", "r1"), songFrame("failed", "A", "r1")} << "";
        // The failure belongs to r1 while r2 is preparing A. Without the comparison of request
        // ids, a late failure would clear the newer song.
        QTest::newRow("an older hand-over's failure without a song")
            << QStringList{songFrame("preparing", "A", "r2"), songFrame("failed", "", "r1")} << "A";
        // With neither song nor request id the failure cannot be told to be an old one, so it
        // applies to whatever is preparing.
        QTest::newRow("a failure without a song") << QStringList{songFrame("preparing", "A"), songFrame("network_error", "")} << "";
        QTest::newRow("stopped") << QStringList{songFrame("preparing", "B"), songFrame("stopped", "")} << "";
        // The next song counts as preparing even though no frame ever announced A as preparing.
        QTest::newRow("snake case")
            << QStringList{R"({"type":"appleMusicPlaybackState","state":"skipped","song_id":"A","next_song_id":"B"})"} << "B";
    }
    void framesTellWhatThePlayerPrepares() {
        QFETCH(QStringList, frames);
        QFETCH(QString, preparing);
        // Built without a socket; the frames are handed over directly.
        AppleMusicUnplayableSongs songs;
        QSignalSpy changes(&songs, &AppleMusicUnplayableSongs::changed);
        for (const QString& f : frames) songs.handleFrame(f);
        QStringList shown;
        for (const char* id : {"A", "B"})
            if (songs.preparing(id)) shown << id;
        QCOMPARE(shown.join(u','), preparing);
        // Each row sets a preparing song at some point, so even a row that ends with none must
        // have signalled a change.
        QVERIFY(!changes.isEmpty());
    }

    // A report that changes nothing raises nothing; the song is known with blanks around its id.
    void onlyChangesAreSignalled() {
        AppleMusicUnplayableSongs songs;
        QSignalSpy changes(&songs, &AppleMusicUnplayableSongs::changed);
        songs.handleFrame(songFrame("unplayable", "A"));
        // A is already dimmed by the frame before, so a second reason for the same mark is no
        // change.
        songs.handleFrame(songFrame("skipped", "A"));
        // B was neither dimmed nor preparing, so its playing alters nothing and the count stays at
        // 1.
        songs.handleFrame(songFrame("playing", "B"));
        QCOMPARE(changes.size(), 1);
        QVERIFY(songs.contains(" A "));
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicUnplayableSongs)
#include "tst_apple_music_unplayable_songs.moc"
