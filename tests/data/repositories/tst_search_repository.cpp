/*
 * Checks album search for the remembered device, the one-time preparation behind it, and the
 * favourites read from the same device table. Album searches take the serial from the preferences,
 * while FavoriteRepository is handed it directly. init() stores the songs but no serial, so a test
 * that needs a remembered device has to save one first. Asynchronous calls are run to their end
 * with QCoro::waitFor.
 */
#include "data/database/database_helper.h"
#include "fake_clock.h"
#include "repository_fixture.h"
#include "data/repositories/favorite_repository.h"
#include "data/services/library/genre_classification_service.h"
#include "platform/preferences_plugin.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/repositories/search_history_repository.h"
#include "data/repositories/search_repository.h"
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestSearchRepository : public QObject {
    Q_OBJECT
    FakeClock m_clock;
    std::unique_ptr<RepositoryFixture> m_fixture;
    DatabaseHelper* m_db = nullptr;
    PreferencesUtils* m_preferences = nullptr;
    std::unique_ptr<GenreClassificationService> m_genres;
    std::unique_ptr<SearchRepository> m_repository;

private slots:
    void init() {
        m_fixture = std::make_unique<RepositoryFixture>(m_clock);
        m_db = &m_fixture->db;
        m_preferences = &m_fixture->preferences;
        // The genre file is not created here. Preparation must cope with that, and isLoaded() is
        // still expected to be true afterwards.
        m_genres = std::make_unique<GenreClassificationService>(m_fixture->dir.filePath("no-genres.json"));
        m_repository = std::make_unique<SearchRepository>(*m_db, *m_preferences, *m_genres);
        const QString serial = QStringLiteral("D1-X:2");
        QVERIFY(m_fixture->createMusicTable(serial));
        QVERIFY(m_fixture->addSong(serial, {{"name", "a"}, {"path", "/m/a.flac"}, {"album", "Blue"}, {"artist", "Miles"},
                                            {"is_favorite", 1}, {"is_artist_followed", 1}, {"addalbum", 1}}));
        // The same album name as song "a" but in another letter case, and with none of the
        // favourite flags that "a" has.
        QVERIFY(m_fixture->addSong(serial, {{"name", "b"}, {"path", "/m/b.flac"}, {"album", "blue"}, {"artist", "Ann"}}));
        QVERIFY(m_fixture->addSong(serial, {{"name", "c"}, {"path", "/m/c.flac"}, {"album", "Red"}, {"artist", "Ann"}}));
    }
    // The repository was built with references to the other objects, so it is destroyed first.
    void cleanup() {
        m_repository.reset();
        m_genres.reset();
        m_fixture.reset();
    }

    void albumSongsOfTheRememberedDevice() {
        m_preferences->saveDeviceSn("D1-X:2");
        // Album names match without regard to case: "BLUE" finds "Blue" and "blue" but not "Red",
        // so 2 of the 3 songs.
        const auto songs = QCoro::waitFor(m_repository->getAlbumSongs("BLUE"));
        QVERIFY(songs.ok());
        QCOMPARE(songs->size(), 2);
        QCOMPARE(QCoro::waitFor(m_repository->getCurrentDeviceSn()), std::optional<QString>("D1-X:2"));
    }

    // No serial has been saved, so the search fails with its own prefix followed by the reason,
    // and does not pass for an album without songs.
    void albumSongsWithoutASerialFail() {
        const auto songs = QCoro::waitFor(m_repository->getAlbumSongs("Blue"));
        QVERIFY(!songs.ok());
        QVERIFY(songs.error.message.startsWith(QStringLiteral("获取专辑歌曲失败: ")));
        QVERIFY(songs.error.message.contains(QStringLiteral("无法获取设备SN码")));
        QCOMPARE(QCoro::waitFor(m_repository->getCurrentDeviceSn()), std::nullopt);
    }

    void simultaneousCallsPrepareOnce() {
        m_preferences->saveDeviceSn("D1-X:2");
        // Static because Qt's message handler is a plain function pointer: the lambda can capture
        // nothing and reaches only static variables.
        static int preparations = 0;
        static QtMessageHandler previous = nullptr;
        preparations = 0;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text == QStringLiteral("[SearchRepository] 开始初始化...")) ++preparations;
            // Passes the text on to the handler installed before, so Qt Test still sees the
            // messages.
            previous(type, context, text);
        });
        // Both searches start before either is awaited, so the second meets a preparation that may
        // still be running. It must wait for that one and not begin another.
        auto first = m_repository->getAlbumSongs("Red");
        auto second = m_repository->getAlbumSongs("Red");
        QCOMPARE(QCoro::waitFor(std::move(first))->size(), 1);
        QCOMPARE(QCoro::waitFor(std::move(second))->size(), 1);
        // Restored before the checks below, because a failing QCOMPARE returns at once and would
        // leave the counting handler installed for later tests.
        qInstallMessageHandler(previous);
        QCOMPARE(preparations, 1);
        QVERIFY(m_repository->isInitialized());
        QVERIFY(m_genres->isLoaded());
    }

    void favouritesOfADeviceTable() {
        FavoriteRepository favourites(*m_db);
        // Only song "a" carries the flags, so Ann is not listed although two songs are hers.
        QCOMPARE(*favourites.getFavoriteArtists("D1-X:2"), QStringList{"Miles"});
        QCOMPARE(favourites.getFavoriteSongs("D1-X:2")->value(0).path, QStringLiteral("/m/a.flac"));
        QCOMPARE(favourites.getFavoriteAlbums("D1-X:2")->value(0).value("album").toString(), QStringLiteral("Blue"));
        // A serial that gives no usable table name yields an empty list, and the devices table is
        // untouched.
        QVERIFY(favourites.getFavoriteArtists("D1; DROP TABLE devices")->isEmpty());
        QVERIFY(m_db->tableExists("devices"));
    }

    // The device table lost a column every read needs: each read names its failure.
    void failingReadsCarryTheirTexts() {
        QSqlQuery q(m_db->database());
        // The table for "D1-X:2" is music_data_D1_X_2: the dash and the colon become underscores.
        QVERIFY(q.exec("ALTER TABLE music_data_D1_X_2 DROP COLUMN album"));
        QVERIFY(q.exec("ALTER TABLE music_data_D1_X_2 DROP COLUMN is_favorite"));
        QVERIFY(q.exec("ALTER TABLE music_data_D1_X_2 DROP COLUMN is_artist_followed"));
        FavoriteRepository favourites(*m_db);
        QVERIFY(favourites.getFavoriteSongs("D1-X:2").message().startsWith(QStringLiteral("获取收藏歌曲失败: ")));
        QVERIFY(favourites.getFavoriteAlbums("D1-X:2").message().startsWith(QStringLiteral("获取收藏专辑失败: ")));
        QVERIFY(favourites.getFavoriteArtists("D1-X:2").message().startsWith(QStringLiteral("获取关注艺人失败: ")));
        m_preferences->saveDeviceSn("D1-X:2");
        const auto songs = QCoro::waitFor(m_repository->getAlbumSongs("Blue"));
        QVERIFY(!songs.ok());
        QVERIFY2(songs.error.message.startsWith(QStringLiteral("获取专辑歌曲失败: ")), qPrintable(songs.error.message));
        // The failure prefix does not contain this word, so it has to come from the database's own
        // text about the dropped column.
        QVERIFY(songs.error.message.contains(QStringLiteral("album")));
    }
};

QTEST_GUILESS_MAIN(TestSearchRepository)
#include "tst_search_repository.moc"
