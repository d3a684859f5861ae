/*
 * Checks which source fills Home's favourite shelves and which state they report. Albums come from
 * the player's summary first, then from the local albums, then from the favourite songs; artists
 * come from the summary or else from the followed names. The lists with more than ten candidates
 * are cut to ten. The state table then fixes which condition wins when several hold at once.
 */
#include "domain/home/home_favorite_shelves.h"
#include <QTest>

// What Home's favourite shelves show and when they show a spinner.
class TestHomeFavoriteShelves : public QObject {
    Q_OBJECT

    static MusicModel song(const char* album, const char* artist, const char* cover = nullptr) {
        // A null argument leaves the field as the model sets it, while "" assigns an empty text;
        // the song cases use both for the album.
        MusicModel m;
        if (album) m.album = QString::fromUtf8(album);
        if (artist) m.artist = QString::fromUtf8(artist);
        if (cover) m.coverArt = QString::fromUtf8(cover);
        return m;
    }

    // The count is a QVariant so that a case can pass a number, a text or nothing; an invalid one
    // leaves the key out of the map.
    static QVariantMap localAlbum(const QString& album, const QString& artist, const QVariant& count) {
        QVariantMap m{{"album", album}, {"artist", artist}, {"coverArt", "/c/" + album + ".jpg"}};
        if (count.isValid()) m.insert("songCount", count);
        return m;
    }

private slots:
    void theSummaryAlbumsComeFirstAndAtMostTen() {
        QList<HomeFavoriteAlbumItem> summary;
        // Twelve entries named 0 to 11, so the ten shown end with "9" and neither the local album
        // nor the song appears.
        for (int i = 0; i < 12; ++i) summary.append({QString::number(i), "x", {}, i});
        const auto shown = HomeFavoriteShelves::albums(summary, {localAlbum("Local", "z", "3")}, {song("Other", "y")});
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown.last().album, QString("9"));
    }

    void withoutThemAlbumsComeFromTheNewestFavouriteSongs() {
        // After trimming, the first two are the same album and artist and give one entry. The same
        // title by another artist is an entry of its own, and songs without an album are skipped.
        QList<MusicModel> songs{song("A", "x", " /c/a.jpg "), song(" A ", "x"), song("A", "y"), song("", "x"),
                                song(nullptr, "x"), song("B", " x ")};
        // Three albums come from the songs above, so C0 to C6 fill the other seven places.
        for (int i = 0; i < 12; ++i) songs.append(song(qPrintable(QString("C%1").arg(i)), "z"));
        const auto shown = HomeFavoriteShelves::albums({}, {}, songs);
        QCOMPARE(shown.size(), 10);
        // The cover path is trimmed too, and the count is 0 because songs carry no album count.
        QCOMPARE(shown.at(0), (HomeFavoriteAlbumItem{"A", "x", "/c/a.jpg", 0}));
        QCOMPARE(shown.at(1), (HomeFavoriteAlbumItem{"A", "y", "", 0}));
        QCOMPARE(shown.at(2), (HomeFavoriteAlbumItem{"B", "x", "", 0}));
        QCOMPARE(shown.at(9).album, QString("C6"));
    }

    void withoutSummaryAlbumsTheLocalOnesComeBeforeTheSongs() {
        // The text "7" is read as the number 7.
        QList<QVariantMap> local{localAlbum("L1", "x", "7"), localAlbum("L2", "y", "seven"), localAlbum("L3", "z", {})};
        for (int i = 0; i < 9; ++i) local.append(localAlbum(QString("M%1").arg(i), "w", 1));
        const auto shown = HomeFavoriteShelves::albums({}, local, {song("FromSong", "x")});
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown.at(0), (HomeFavoriteAlbumItem{"L1", "x", "/c/L1.jpg", 7}));
        // A count that is no number, or none, reads as 0.
        QCOMPARE(shown.at(1).songCount, 0);
        QCOMPARE(shown.at(2).songCount, 0);
        QCOMPARE(shown.at(3).songCount, 1);
        // Three L albums and M0 to M6 make ten.
        QCOMPARE(shown.last().album, QString("M6"));
    }

    void artistsFallBackToTheLocallyFollowedNames() {
        const QList<RecentlyCollectedArtistItem> summary{{"S", "/p/s.jpg", 4}};
        // One summary artist is enough to keep the local names out; they are not used to fill up
        // the shelf.
        QCOMPARE(HomeFavoriteShelves::artists(summary, {"Local"}), summary);
        QStringList names;
        for (int i = 0; i < 12; ++i) names << QString("N%1").arg(i);
        const auto shown = HomeFavoriteShelves::artists({}, names);
        QCOMPARE(shown.size(), 10);
        // A followed name brings neither picture nor count.
        QCOMPARE(shown.first(), (RecentlyCollectedArtistItem{"N0", "", 0}));
        QCOMPARE(shown.last().artist, QString("N9"));
    }

    void state_data() {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("state");
        // Entries win over everything else, so a refresh does not replace them with a spinner.
        QTest::newRow("entries while reading") << true << false << true << false << "entries";
        QTest::newRow("reading, nothing yet") << true << true << true << false << "loading";
        QTest::newRow("read, nothing") << true << true << false << false << "empty";
        // Not being ready outranks loading, or the spinner would turn with no player to answer.
        QTest::newRow("no player, never a spinner") << false << true << true << false << "empty";
        QTest::newRow("unreadable, nothing shown") << true << true << false << true << "unavailable";
        // A new attempt hides the earlier failure until it has finished.
        QTest::newRow("unreadable, read again") << true << true << true << true << "loading";
        QTest::newRow("unreadable, the summary's shown") << true << false << false << true << "entries";
    }
    void state() {
        QFETCH(bool, ready);
        QFETCH(bool, empty);
        QFETCH(bool, loading);
        QFETCH(bool, unreadable);
        QFETCH(QString, state);
        QCOMPARE(HomeFavoriteShelves::state(ready, empty, loading, unreadable), state);
    }
};

QTEST_GUILESS_MAIN(TestHomeFavoriteShelves)
#include "tst_home_favorite_shelves.moc"
