/*
 * Feeds playback frames to the tile state and checks what songs A and B then show: idle,
 * preparing, playing or unplayable. The table test sends its frames through the socket's signal
 * and so covers the connection as well, while the last test calls handleFrame directly and counts
 * the change signals.
 */
#include "fake_clock.h"
#include "data/services/realtime/web_socket_service.h"
#include "features/apple_music/application/apple_music_tile_playback.h"
#include <QtTest>

namespace {
using Visual = AppleMusicVisualPlaybackState;

// An empty request or next song id is left out of the frame altogether, so those rows test a
// missing field; songId is always written, even when empty.
QString tileFrame(const QString& state, const QString& songId, const QString& requestId = {},
                  const QString& nextSongId = {}) {
    QJsonObject o{{"type", "appleMusicPlaybackState"}, {"state", state}, {"songId", songId}};
    if (!requestId.isEmpty()) o.insert("requestId", requestId);
    if (!nextSongId.isEmpty()) o.insert("nextSongId", nextSongId);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Gives the states in the fixed order A,B, for example "playing,idle". The catalogue flag is
// passed as false so that only the frames decide.
QString tileStates(const AppleMusicTilePlayback& tiles) {
    QStringList out;
    for (const char* id : {"A", "B"}) {
        const Visual v = tiles.resolveVisualState(id, false);
        out.append(v == Visual::idle ? "idle" : v == Visual::preparing ? "preparing" : v == Visual::playing ? "playing" : "unplayable");
    }
    return out.join(u',');
}
}  // namespace

class TestAppleMusicTilePlayback : public QObject {
    Q_OBJECT
private slots:
    // Each row lists frames in order of arrival and the states of A and B after the last one.
    void framesMoveTheTiles_data() {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("states");
        QTest::newRow("preparing then playing") << QStringList{tileFrame("preparing", "A"), tileFrame("playing", "A")}
                                                << "playing,idle";
        QTest::newRow("another prepared keeps the playing")
            << QStringList{tileFrame("playing", "A"), tileFrame("preparing", "B")} << "playing,preparing";
        QTest::newRow("preparing again") << QStringList{tileFrame("playing", "A"), tileFrame("preparing", "A")}
                                         << "preparing,idle";
        // One frame changes two tiles: A is marked and the song named as next starts preparing.
        QTest::newRow("unplayable moves on") << QStringList{tileFrame("unplayable", "A", "r1", "B")}
                                             << "unplayable,preparing";
        QTest::newRow("playing clears the mark")
            << QStringList{tileFrame("skipped", "A"), tileFrame("playing", "A")} << "playing,idle";
        // B was preparing only as the next song, so stopping returns it to idle, while A keeps its
        // mark.
        QTest::newRow("stopped keeps the marks")
            << QStringList{tileFrame("unplayable", "A", "r1", "B"), tileFrame("stopped", "")} << "unplayable,idle";
        // r2 is the request in progress, so a failure carrying r1 must not disturb A.
        QTest::newRow("an old request's failure is dropped")
            << QStringList{tileFrame("preparing", "A", "r2"), tileFrame("failed", "B", "r1")} << "preparing,idle";
        QTest::newRow("the active request's failure applies")
            << QStringList{tileFrame("preparing", "A", "r2"), tileFrame("failed", "A", "r2")} << "idle,idle";
        QTest::newRow("a failure without song clears the preparing")
            << QStringList{tileFrame("preparing", "A"), tileFrame("network_error", "")} << "idle,idle";
        // Written out by hand because tileFrame knows only the camel case names.
        QTest::newRow("snake case")
            << QStringList{R"({"type":"appleMusicPlaybackState","state":"unplayable","request_id":"r","song_id":"A","next_song_id":"B"})"}
            << "unplayable,preparing";
        QTest::newRow("type in another case") << QStringList{R"({"type":"ApplemusicPlaybackState","state":"playing","songId":"A"})"}
                                              << "idle,idle";
        // "[1]" parses as JSON but is no object, so it tests a different path from "not json".
        QTest::newRow("unknown state and no json")
            << QStringList{tileFrame("buffering", "A"), "not json", "[1]"} << "idle,idle";
    }
    void framesMoveTheTiles() {
        QFETCH(QStringList, frames);
        QFETCH(QString, states);
        FakeClock clock;
        WebSocketService socket(clock);
        // Declared after the socket and therefore destroyed before it.
        AppleMusicTilePlayback tiles(&socket);
        for (const QString& f : frames) emit socket.messageReceived(f);
        QCOMPARE(tileStates(tiles), states);
    }

    void theCatalogueFlagAndABlankIdDecideFirst() {
        AppleMusicTilePlayback tiles;
        QSignalSpy changes(&tiles, &AppleMusicTilePlayback::changed);
        tiles.handleFrame(tileFrame("playing", "A"));
        QCOMPARE(changes.size(), 1);
        // The catalogue's flag wins even over a song that is playing at this moment.
        QCOMPARE(tiles.resolveVisualState(" A ", true), Visual::unplayable);
        // Blanks around the id are ignored, and an id of nothing but blanks is idle.
        QCOMPARE(tiles.resolveVisualState(" A ", false), Visual::playing);
        QCOMPARE(tiles.resolveVisualState("  ", false), Visual::idle);
        tiles.handleFrame(tileFrame("buffering", "A"));
        // An unknown state raises no signal, so the count stays at the one from "playing".
        QCOMPARE(changes.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicTilePlayback)
#include "tst_apple_music_tile_playback.moc"
