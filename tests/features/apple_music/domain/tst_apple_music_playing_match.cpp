/*
 * Checks AppleMusicPlayingMatch::isPlaying against hand-built playback states, one list row at a
 * time. Qt Test runs the test slot once per row of the table that the _data slot fills. A state
 * can name the current song twice, as a library track and as an app track, and either can be
 * missing. Nothing here needs a player, a network or an event loop.
 */
#include "domain/playback/playback_state.h"
#include "features/apple_music/domain/apple_music_playing_match.h"
#include <QTest>

namespace {
// "-" stands for a value the player did not report.
std::optional<QString> playingMatchText(const QString& v) { return v == u"-" ? std::nullopt : std::optional(v); }
}  // namespace

// Which list rows show the playing mark: the title equal, one artist text holding the other.
class TestAppleMusicPlayingMatch : public QObject {
    Q_OBJECT
private slots:
    void marksTheRowOfThePlayingSong_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("localTitle");  // "-": no library track
        QTest::addColumn<QString>("localArtist");
        QTest::addColumn<QString>("appTitle");  // "-": no app track
        QTest::addColumn<QString>("appArtist");
        QTest::addColumn<QString>("appAlbumArtist");
        QTest::addColumn<QString>("rowTitle");
        QTest::addColumn<QString>("rowArtist");
        QTest::addColumn<bool>("marked");
        // Blanks and case are ignored: " Hello " equals "hello", and "blue river" is found inside
        // "Blue River, Guests".
        QTest::newRow("one artist holds the other") << true << "-" << "" << " Hello " << "Blue River, Guests" << "-"
                                                    << "hello" << "blue river" << true;
        // "Hello (Live)" contains "Hello" and still fails, since containment counts for artists
        // and not for titles.
        QTest::newRow("titles must be equal") << true << "-" << "" << " Hello " << "Blue River, Guests" << "-"
                                              << "Hello (Live)" << "Blue River" << false;
        QTest::newRow("paused") << false << "-" << "" << "Hello" << "Ann" << "-" << "Hello" << "Ann" << false;
        // Both titles are blank here and would compare equal, so a blank title must never match.
        QTest::newRow("blank row title") << true << "-" << "" << "" << "Ann" << "-" << "  " << "Ann" << false;
        QTest::newRow("other artist") << true << "-" << "" << "Hello" << "Ann" << "-" << "Hello" << "Bob" << false;
        // An empty row artist does not block the match; the equal title decides.
        QTest::newRow("row without artist") << true << "-" << "" << "Hello" << "Ann" << "-" << "Hello" << "" << true;
        QTest::newRow("album artist stands in") << true << "-" << "" << "Hello" << "-" << "Ann" << "Hello" << "ann" << true;
        QTest::newRow("nothing playing") << true << "-" << "" << "-" << "" << "-" << "Hello" << "Ann" << false;
        // A library track without an artist reads as the unknown artist.
        QTest::newRow("library track, no artist") << true << "Hello" << "-" << "-" << "" << "-" << "Hello" << "Ann" << false;
        // The same track as in the row before: its missing artist matches this placeholder text
        // but not "Ann".
        QTest::newRow("library track, unknown artist") << true << "Hello" << "-" << "-" << "" << "-" << "hello"
                                                       << "未知艺术家" << true;
        // A library track with another title does not end the search; the app track is still
        // compared.
        QTest::newRow("library track misses, app track hits") << true << "Other" << "Ann" << "Hello" << "Ann" << "-"
                                                              << "Hello" << "Ann" << true;
    }
    void marksTheRowOfThePlayingSong() {
        QFETCH(bool, playing);
        QFETCH(QString, localTitle);
        QFETCH(QString, localArtist);
        QFETCH(QString, appTitle);
        QFETCH(QString, appArtist);
        QFETCH(QString, appAlbumArtist);
        QFETCH(QString, rowTitle);
        QFETCH(QString, rowArtist);
        QFETCH(bool, marked);
        PlaybackState state;
        state.track.isPlaying = playing;
        // "-" leaves the track out of the state altogether, while an empty title still creates
        // one, as "blank row title" does for the app track.
        if (localTitle != u"-") {
            MusicModel local;
            local.name = localTitle;
            local.title = localTitle;
            local.artist = playingMatchText(localArtist);
            state.track.currentMusic = local;
        }
        if (appTitle != u"-") {
            ThirdPartyMusicInfo app;
            app.title = appTitle;
            app.artist = playingMatchText(appArtist);
            app.albumArtist = playingMatchText(appAlbumArtist);
            state.app.thirdPartyMusicInfo = app;
        }
        // The artist goes before the title, the reverse of the table's columns; both are strings,
        // so a swap would still compile.
        QCOMPARE(AppleMusicPlayingMatch::isPlaying(state, rowArtist, rowTitle), marked);
    }
};

QTEST_APPLESS_MAIN(TestAppleMusicPlayingMatch)
#include "tst_apple_music_playing_match.moc"
