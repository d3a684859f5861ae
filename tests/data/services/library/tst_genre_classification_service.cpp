/*
 * Checks how the genre table is loaded, first from the bundled asset and then from JSON files
 * written to a temporary directory. writeAsset() supplies the path given to the constructor, and
 * initialize() has to finish before the table is read. Bad input ends in an empty table that still
 * counts as loaded.
 */
#include "data/services/library/genre_classification_service.h"
#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestGenreClassificationService : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString writeAsset(const QByteArray& json) {
        // The counter gives each fixture its own file name. The QFile closes when it goes out of
        // scope, so the bytes are on disk before a service opens the path.
        const QString path = m_dir.filePath(QString::number(++m_count) + ".json");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write fixture");
        f.write(json);
        return path;
    }
    int m_count = 0;

private slots:
    void bundledAssetLoads() {
        GenreClassificationService service;
        QVERIFY(!service.isLoaded());
        QCoro::waitFor(service.initialize());
        QVERIFY(service.isLoaded());
        QVERIFY(service.table().value("摇滚").contains("Rock"));
    }

    void loading_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("genres");
        QTest::newRow("non-array members skipped")
            << QByteArray(R"({"Rock":["a","b"],"Count":3,"Obj":{"x":["y"]}})") << QStringList{"Rock"};
        // One number in "Jazz" discards the valid "Rock" list too, whereas a member that is no
        // array is just skipped.
        QTest::newRow("number in an array empties all")
            << QByteArray(R"({"Rock":["a"],"Jazz":["b",1]})") << QStringList{};
        QTest::newRow("not an object") << QByteArray(R"(["Rock"])") << QStringList{};
        QTest::newRow("not JSON") << QByteArray("{oops") << QStringList{};
    }
    void loading() {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, genres);
        GenreClassificationService service(writeAsset(json));
        QCoro::waitFor(service.initialize());
        QVERIFY(service.isLoaded());
        QCOMPARE(service.table().keys(), genres);
    }

    void secondInitializeDoesNotReadAgain() {
        const QString path = writeAsset("{bad");
        GenreClassificationService service(path);
        QCoro::waitFor(service.initialize());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"Rock":["a"]})");
        f.close();
        QCoro::waitFor(service.initialize());
        // The file now holds valid JSON, so an empty table proves that the first, failed load was
        // final.
        QVERIFY(service.table().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGenreClassificationService)
#include "tst_genre_classification_service.moc"
