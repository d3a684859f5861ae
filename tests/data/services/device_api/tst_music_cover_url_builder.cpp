#include "data/services/device_api/music_cover_url_builder.h"
#include <QtTest>

class TestMusicCoverUrlBuilder : public QObject {
    Q_OBJECT
private slots:
    void build_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank") << "  " << "http://h:5000" << "";
        QTest::newRow("no device") << "/m/a.jpg" << "" << "";
        QTest::newRow("remote") << " HTTPS://x/y.jpg " << "" << "HTTPS://x/y.jpg";
        QTest::newRow("device path") << "/m/a b+c~.jpg" << "http://h:5000/"
                                     << "http://h:5000/music/cover?path=%2Fm%2Fa+b%2Bc~.jpg";
        QTest::newRow("utf8") << "/音" << "http://h" << "http://h/music/cover?path=%2F%E9%9F%B3";
    }
    void build() {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(MusicCoverUrlBuilder::build(path, base).value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestMusicCoverUrlBuilder)
#include "tst_music_cover_url_builder.moc"
