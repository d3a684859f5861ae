#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "features/kugou_music/application/kugou_avatar_pipeline.h"
#include "features/kugou_music/data/kugou_device_quality.h"
#include "features/kugou_music/presentation/kugou_account_links.h"
#include "features/kugou_music/presentation/kugou_mine_account_controller.h"
#include "kugou_stage.h"
#include "tiny_gif.h"
#include "tiny_jpeg.h"
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace kugou_account_test {
// A noisy picture: JPEG cannot squeeze it much, as a photo.
QImage noisyPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = random.generate() | 0xFF000000u;
    }
    return image;
}
QByteArray jpegOf(const QImage& image, QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.setTransformation(transformation);
    writer.write(image);
    return bytes;
}
}  // namespace kugou_account_test
using namespace kugou_account_test;

// The account page: the avatar's road to an upload and the player's default
// quality, each selection with its own generation.
class TestKugouMineAccountController : public QObject {
    Q_OBJECT
    using C = KugouMineAccountController;
    using P = KugouAvatarPipeline;

private slots:
    void aLargePhotoBecomesA1024Square() {
        const P::Result r = P::buildFromBytes(jpegOf(QImage(3000, 2000, QImage::Format_RGB32)));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.side, 1024);
        QCOMPARE(r.quality, 92);
        QVERIFY(r.jpeg.size() <= P::kMaxUploadBytes);
        const QImage out = QImage::fromData(r.jpeg, "JPEG");
        QCOMPARE(out.size(), QSize(1024, 1024));
    }

    // Noise does not fit at 1024: lower qualities, then smaller sides, in their order.
    void aPhotoThatDoesNotFitTriesSmallerSides() {
        const P::Result r = P::buildFromBytes(jpegOf(noisyPicture(1100, 1100)));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY(r.quality < 92 || r.side < 1024);
        QCOMPARE(r.triedSides.first(), 1024);
        QVERIFY(r.jpeg.size() <= P::kMaxUploadBytes);
    }

    void candidateSides_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<int>>("sides");
        QTest::newRow("tall 120 wide") << 120 << QList<int>{120, 100};
        QTest::newRow("large") << 3000 << QList<int>{1024, 800, 640, 512, 384, 256, 160, 100};
        QTest::newRow("700") << 700 << QList<int>{700, 640, 512, 384, 256, 160, 100};
        QTest::newRow("exactly 100") << 100 << QList<int>{100};
    }
    void candidateSides() {
        QFETCH(int, side);
        QFETCH(QList<int>, sides);
        QCOMPARE(P::candidateSides(side), sides);
    }

    // A picked file is read through the bounded decoder: what would allocate past its limit is
    // refused before it is decoded; a real 3000 px photo still becomes the square.
    void aPictureThatWouldEatTheMemoryIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("side");  // 0: refused
        QImage photo = noisyPicture(3000, 3000);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(3200, 3200, QImage::Format_RGB32).save(&buffer, "PNG");
        QTest::newRow("progressive JPEG declaring 8000 x 8000") << TinyJpeg::bytes({8000, 8000}, true) << 0;
        QTest::newRow("progressive JPEG declaring 20000 x 20000") << TinyJpeg::bytes({20000, 20000}, true) << 0;
        QTest::newRow("GIF declaring a 3950 x 3950 frame") << TinyGif::bytes({3950, 3950}, {QRect(0, 0, 3950, 3950)}) << 0;
        QTest::newRow("PNG of 3200 x 3200, decoded whole") << png << 0;
        QTest::newRow("baseline JPEG declaring 8000 x 8000, read small") << TinyJpeg::bytes({8000, 8000}, false) << 1024;
        QTest::newRow("a 3000 px progressive photo") << TinyJpeg::encoded(photo, true) << 1024;
    }
    void aPictureThatWouldEatTheMemoryIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, side);
        const P::Result r = P::buildFromBytes(bytes);
        QCOMPARE(r.side, side);
        QCOMPARE(r.error, side ? QString() : P::kUndecodable);
    }

    void narrowPicturesAndBadFilesAreRefused() {
        QCOMPARE(P::buildFromBytes(jpegOf(QImage(99, 4000, QImage::Format_RGB32))).error, P::kTooSmall);
        QCOMPARE(P::buildFromBytes(QByteArray("not a picture")).error, P::kUndecodable);
        const P::Result tall = P::buildFromBytes(jpegOf(QImage(120, 900, QImage::Format_RGB32)));
        QCOMPARE(tall.side, 120);
        QTemporaryDir dir;
        QFile big(dir.filePath("big.jpg"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(P::kMaxFileBytes + 1));
        big.close();
        QCOMPARE(P::build(big.fileName()).error, P::kUnreadable);
        QCOMPARE(P::build(dir.filePath("missing.jpg")).error, P::kUnreadable);
    }

    // The EXIF orientation is applied: a picture stored sideways arrives upright.
    void exifRotatedPhotoArrivesUpright() {
        QImage stored(400, 200, QImage::Format_RGB32);
        stored.fill(Qt::blue);
        QPainter(&stored).fillRect(0, 0, 200, 200, Qt::red);  // red on the left as stored
        // Rotate90: shown turned clockwise, the stored left side comes on top.
        const P::Result r = P::buildFromBytes(jpegOf(stored, QImageIOHandler::TransformationRotate90));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        const QImage out = QImage::fromData(r.jpeg, "JPEG");
        QCOMPARE(out.size(), QSize(200, 200));
        // The centred square of the upright 200 × 400 picture is half red (top), half blue.
        QVERIFY(qRed(out.pixel(100, 20)) > 200 && qBlue(out.pixel(100, 20)) < 60);
        QVERIFY(qBlue(out.pixel(100, 180)) > 200 && qRed(out.pixel(100, 180)) < 60);
    }

    void deviceOptionsAreMappedAndFiltered() {
        KugouMusicQualityState s;
        s.options = {{"flac", "无损"}, {"dolby", "杜比"}, {"viper_atmos", "x"}, {"atmos2", "杜比全景声"}, {"vinyl", "黑胶"}, {"", "x"}};
        QStringList keys, titles;
        for (const C::QualityOption& o : C::applicableOptions(s)) {
            keys << o.key;
            titles << o.title;
        }
        QCOMPARE(keys, (QStringList{"flac", "vinyl"}));
        QCOMPARE(titles, (QStringList{"无损（FLAC）", "黑胶"}));
    }

    // The player's own labels are Chinese whatever the UI's language: a Kugou key, however
    // spelt, goes by its name, which the English UI shows in English.
    void keysGoByTheirNames_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("english");
        QTest::newRow("FLAC in capitals") << "FLAC" << "无损音质" << "Lossless (FLAC)";
        QTest::newRow("hires") << "hires" << "Hi-Res音质" << "Hi-Res";
        QTest::newRow("high") << "high" << "高品" << "High Quality";
        QTest::newRow("96 kHz master, dashed") << "tape-96khz" << "母带音质" << "96 kHz Master";
        QTest::newRow("standard") << "Standard" << "标准" << "Standard Quality";
        QTest::newRow("a key not Kugou's keeps the player's words") << "vinyl" << "Vinyl" << "Vinyl";
    }
    void keysGoByTheirNames() {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(QString, english);
        KugouMusicQualityState s;
        s.options = {{key, label}};
        const QList<C::QualityOption> shown = C::applicableOptions(s);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().key, key);  // the player's own key is what a choice sends
        QCOMPARE(localizeHardcodedUiText(UiTextContext::forLocale(QLocale(QStringLiteral("en_US"))), shown.first().title),
                 english);
    }

    // Two quick selections: only the newest answer counts; the older refusal does not revert.
    void onlyTheNewestSelectionApplies() {
        KugouStage stage;
        QVERIFY(stage.start());
        stage.kugou.qualityState = QJsonObject{
            {"defaultQualityKey", "flac"},
            {"options", QJsonArray{QJsonObject{{"key", "flac"}, {"label", "无损"}}, QJsonObject{{"key", "hires2"}, {"label", "Hi-Res"}},
                                   QJsonObject{{"key", "dolby"}, {"label", "杜比"}}}}};
        stage.kugou.refusedQualityKeys.insert(QStringLiteral("hires2"), QString());
        KugouAccountLinks links(stage.service.get(), stage.preferences);
        C c;
        c.setLinks(&links);
        c.setUserId(QStringLiteral(" U-1 "));
        QSignalSpy toasts(&c, &C::toast);
        c.start();
        QCOMPARE(c.selectedKey(), QStringLiteral("flac"));
        QTRY_COMPARE_WITH_TIMEOUT(c.qualityOptions()->rowCount(), 2, 10'000);
        c.selectQuality(QStringLiteral("hires2"));
        c.selectQuality(QStringLiteral("flac"));
        QTRY_COMPARE_WITH_TIMEOUT(toasts.count(), 1, 10'000);
        QCOMPARE(toasts.first().first().toString(), QStringLiteral("已设置默认音质：无损"));
        QCOMPARE(c.selectedKey(), QStringLiteral("flac"));
        QCOMPARE(stage.player.requests("/kugou/music/quality/set").size(), 2);
        QCOMPARE(stage.preferences.value(QStringLiteral("kugou_manual_quality_v2_u-1")).toString(), QStringLiteral("flac"));
        // A refusal alone reverts and says so.
        c.selectQuality(QStringLiteral("hires2"));
        QTRY_COMPARE_WITH_TIMEOUT(toasts.count(), 2, 10'000);
        QCOMPARE(toasts.last().first().toString(), QStringLiteral("默认音质设置失败"));
        QCOMPARE(c.selectedKey(), QStringLiteral("flac"));
    }

    void nicknameNeedsMoreThanBlanks() {
        C c;
        QSignalSpy toasts(&c, &C::toast);
        c.setUserName(QStringLiteral("Ann"));
        QVERIFY(!c.submitName(QStringLiteral("   ")));
        QCOMPARE(toasts.first().first().toString(), QStringLiteral("昵称不能为空"));
        QVERIFY(c.submitName(QStringLiteral(" Ann ")));  // unchanged: closes, sends nothing
        QVERIFY(!c.nameUpdating());
    }
};

QTEST_MAIN(TestKugouMineAccountController)
#include "tst_kugou_mine_account_controller.moc"
