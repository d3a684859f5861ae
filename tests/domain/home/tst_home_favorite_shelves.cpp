#include "domain/home/home_favorite_shelves.h"
#include <QTest>

// What Home's favourite shelves show and when they show a spinner.
class TestHomeFavoriteShelves : public QObject {
    Q_OBJECT

    static MusicModel song(const char* album, const char* artist, const char* cover = nullptr) {
        MusicModel m;
        if (album) m.album = QString::fromUtf8(album);
        if (artist) m.artist = QString::fromUtf8(artist);
        if (cover) m.coverArt = QString::fromUtf8(cover);
        return m;
    }

private slots:
    void theSummaryAlbumsComeFirstAndAtMostTen() {
        QList<HomeFavoriteAlbumItem> summary;
        for (int i = 0; i < 12; ++i) summary.append({QString::number(i), "x", {}, i});
        const auto shown = HomeFavoriteShelves::albums(summary, {song("Other", "y")});
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown.last().album, QString("9"));
    }

    void withoutThemAlbumsComeFromTheNewestFavouriteSongs() {
        QList<MusicModel> songs{song("A", "x", " /c/a.jpg "), song(" A ", "x"), song("A", "y"), song("", "x"),
                                song(nullptr, "x"), song("B", " x ")};
        for (int i = 0; i < 12; ++i) songs.append(song(qPrintable(QString("C%1").arg(i)), "z"));
        const auto shown = HomeFavoriteShelves::albums({}, songs);
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown.at(0), (HomeFavoriteAlbumItem{"A", "x", "/c/a.jpg", 0}));
        QCOMPARE(shown.at(1), (HomeFavoriteAlbumItem{"A", "y", "", 0}));
        QCOMPARE(shown.at(2), (HomeFavoriteAlbumItem{"B", "x", "", 0}));
        QCOMPARE(shown.at(9).album, QString("C6"));
    }

    void state_data() {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("state");
        QTest::newRow("entries while reading") << true << false << true << "entries";
        QTest::newRow("reading, nothing yet") << true << true << true << "loading";
        QTest::newRow("read, nothing") << true << true << false << "empty";
        QTest::newRow("no player, never a spinner") << false << true << true << "empty";
    }
    void state() {
        QFETCH(bool, ready);
        QFETCH(bool, empty);
        QFETCH(bool, loading);
        QFETCH(QString, state);
        QCOMPARE(HomeFavoriteShelves::state(ready, empty, loading), state);
    }
};

QTEST_GUILESS_MAIN(TestHomeFavoriteShelves)
#include "tst_home_favorite_shelves.moc"
