#include "data/database/database_helper.h"
#include "fake_clock.h"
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
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DatabaseHelper> m_db;
    FakeClock m_clock;
    std::unique_ptr<PreferencesPlugin> m_store;
    std::unique_ptr<PreferencesUtils> m_preferences;
    std::unique_ptr<GenreClassificationService> m_genres;
    std::unique_ptr<SearchRepository> m_repository;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<DatabaseHelper>(m_dir->path());
        m_store = std::make_unique<PreferencesPlugin>();
        m_preferences = std::make_unique<PreferencesUtils>(*m_store, m_clock);
        m_genres = std::make_unique<GenreClassificationService>(m_dir->filePath("no-genres.json"));
        m_repository = std::make_unique<SearchRepository>(*m_db, *m_preferences, *m_genres);
        QSqlQuery q(m_db->database());
        for (const char* sql : {
                 "CREATE TABLE music_data_D1_X_2 (id INTEGER PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL, "
                 "album TEXT, artist TEXT, coverArt TEXT, is_favorite INTEGER DEFAULT 0, "
                 "is_artist_followed INTEGER DEFAULT 0, addalbum INTEGER DEFAULT 0, updated_at TEXT)",
                 "INSERT INTO music_data_D1_X_2 (name, path, album, artist, is_favorite, is_artist_followed, addalbum) "
                 "VALUES ('a', '/m/a.flac', 'Blue', 'Miles', 1, 1, 1)",
                 "INSERT INTO music_data_D1_X_2 (name, path, album, artist) VALUES ('b', '/m/b.flac', 'blue', 'Ann')",
                 "INSERT INTO music_data_D1_X_2 (name, path, album, artist) VALUES ('c', '/m/c.flac', 'Red', 'Ann')"})
            QVERIFY2(q.exec(QLatin1String(sql)), sql);
    }
    void cleanup() {
        m_repository.reset();
        m_genres.reset();
        m_preferences.reset();
        m_store.reset();
        m_db.reset();
    }

    void albumSongsOfTheRememberedDevice() {
        m_preferences->saveDeviceSn("D1-X:2");
        const auto songs = QCoro::waitFor(m_repository->getAlbumSongs("BLUE"));
        QVERIFY(songs.ok());
        QCOMPARE(songs->size(), 2);
        QCOMPARE(QCoro::waitFor(m_repository->getCurrentDeviceSn()), std::optional<QString>("D1-X:2"));
    }

    void albumSongsWithoutASerialFail() {
        const auto songs = QCoro::waitFor(m_repository->getAlbumSongs("Blue"));
        QVERIFY(!songs.ok());
        QVERIFY(songs.error.message.startsWith(QStringLiteral("获取专辑歌曲失败: ")));
        QVERIFY(songs.error.message.contains(QStringLiteral("无法获取设备SN码")));
        QCOMPARE(QCoro::waitFor(m_repository->getCurrentDeviceSn()), std::nullopt);
    }

    void simultaneousCallsPrepareOnce() {
        m_preferences->saveDeviceSn("D1-X:2");
        static int preparations = 0;
        static QtMessageHandler previous = nullptr;
        preparations = 0;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text == QStringLiteral("SearchRepository: 开始初始化...")) ++preparations;
            previous(type, context, text);
        });
        auto first = m_repository->getAlbumSongs("Red");
        auto second = m_repository->getAlbumSongs("Red");
        QCOMPARE(QCoro::waitFor(std::move(first))->size(), 1);
        QCOMPARE(QCoro::waitFor(std::move(second))->size(), 1);
        qInstallMessageHandler(previous);
        QCOMPARE(preparations, 1);
        QVERIFY(m_repository->isInitialized());
        QVERIFY(m_genres->isLoaded());
    }

    void favouritesOfADeviceTable() {
        FavoriteRepository favourites(*m_db);
        QCOMPARE(favourites.getFavoriteArtists("D1-X:2"), QStringList{"Miles"});
        QCOMPARE(favourites.getFavoriteSongs("D1-X:2").value(0).path, QStringLiteral("/m/a.flac"));
        QCOMPARE(favourites.getFavoriteAlbums("D1-X:2").value(0).value("album").toString(), QStringLiteral("Blue"));
        QVERIFY(favourites.getFavoriteArtists("D1; DROP TABLE devices").isEmpty());
        QVERIFY(m_db->tableExists("devices"));
    }
};

QTEST_GUILESS_MAIN(TestSearchRepository)
#include "tst_search_repository.moc"
