#include "data/models/playback/vu_display_style.h"
#include "data/models/playback/vu_display_styles_result.h"
#include <QImage>
#include <QSet>
#include <QTest>

// The VU style previews bundled with the app: the style sheet can only offer
// styles that have a picture here.
class TestVuStyleAssets : public QObject {
    Q_OBJECT
private slots:
    void bundleListsEveryStyleInOrder() {
        const auto loaded = VuDisplayStyle::load();
        QVERIFY(loaded.has_value());
        const QList<VuDisplayStyle>& styles = *loaded;
        QStringList ids;
        for (const auto& s : styles) {
            QVERIFY2(VuDisplayStylesResult::isStyleId(s.id), qPrintable(s.id));
            ids.append(s.id);
        }
        QCOMPARE(ids, QStringList({"classic", "midnight", "twin", "bar"}));
    }

    // Each preview is a drawn picture at the widest size a tile decodes, not a
    // blank or a failed render.
    void previewsAreDrawnPictures() {
        const auto loaded = VuDisplayStyle::load();
        QVERIFY(loaded.has_value());
        const QList<VuDisplayStyle>& styles = *loaded;
        QVERIFY(!styles.isEmpty());
        for (const auto& s : styles) {
            const QImage image(QStringLiteral(":/") + s.assetPath);
            QVERIFY2(!image.isNull(), qPrintable(s.assetPath));
            QCOMPARE(image.width(), 528);
            QVERIFY(image.height() > 200 && image.height() < 528);
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); y += 7)
                for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
            QVERIFY2(colours.size() > 20, qPrintable(s.assetPath));
            // Opaque in the middle: a tile shows it on any theme.
            QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
        }
    }
};

QTEST_GUILESS_MAIN(TestVuStyleAssets)
#include "tst_vu_style_assets.moc"
