// Opt-in benchmark (VSN_BENCH=1): the Kugou section's recommend tab at rest,
// its banner strip sliding to the next of three picture banners every 4 s, in
// the real shell over the fake open platform, drawn by whichever renderer the
// process has (QT_QUICK_BACKEND=software or OpenGL); against a bare window of
// the same size and Qt whose strip of the same pictures slides the same way.
// 12 s of each (three slides), alternated VSN_BENCH_RUNS times: frames a
// second and process CPU, medians.
#include "bench_probes.h"
#include "kugou_section_stage.h"
#include "screen_capture.h"
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>

using namespace BenchProbes;

namespace {
// A banner photograph's worth of detail, as a JPEG: a gradient under noise, so it decodes as a real one does.
QByteArray bannerJpeg(int index) {
    QImage image(1024, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor::fromHsv((index * 97) % 360, 160, 200));
    gradient.setColorAt(1, QColor::fromHsv((index * 97 + 140) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QRandomGenerator noise(index + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = int(noise.bounded(32)) - 16;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255), qBound(0, qBlue(p) + d, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return jpeg;
}

// Whether an Image below `item` shows a picture it has read.
bool pictureShown(QQuickItem* item) {
    if (!item) return false;
    for (QQuickItem* child : item->childItems()) {
        if (child->inherits("QQuickImage") && !child->property("source").toUrl().isEmpty() &&
            child->property("status").toInt() == 1)
            return true;
        if (pictureShown(child)) return true;
    }
    return false;
}

constexpr char kBareStrip[] = R"(
    import QtQuick
    Window {
        id: window
        property var pictures: []
        width: 1180; height: 820
        color: "#121212"
        ListView {
            id: pager
            width: parent.width; height: 236
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 320
            clip: true
            model: window.pictures
            delegate: Image {
                required property string modelData
                width: pager.width; height: pager.height
                source: modelData
                fillMode: Image.PreserveAspectCrop
            }
        }
        Timer {
            interval: 4000; repeat: true; running: true
            onTriggered: pager.currentIndex = (pager.currentIndex + 1) % pager.count
        }
    }
)";
}  // namespace

class TestScreenKugouRecommendIdleBenchmark : public QObject {
    Q_OBJECT
private slots:
    void recommendTabAgainstABareStrip() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        const int runs = std::max(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 3);
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        // The banners' pictures from the platform's own host, as a reply names them; the bare
        // window reads the same files from disk.
        kugou_section_screen::KugouSectionStage s;
        QSslConfiguration::setDefaultConfiguration(FakeTlsPlatform::clientConfiguration());
        QVERIFY(s.boot());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList pictures;
        QJsonArray banners;
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("banner%1.jpg").arg(i);
            FakeReply picture;
            picture.body = bannerJpeg(i);
            picture.contentType = "image/jpeg";
            s.platform.tls.setRoute("GET", u'/' + name, picture);
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(picture.body) == picture.body.size());
            pictures << QUrl::fromLocalFile(file.fileName()).toString();
            banners.append(QJsonObject{{"name", QStringLiteral("Banner %1").arg(i + 1)}, {"jump_type", 7},
                                       {"pic", QStringLiteral("https://%1/%2").arg(s.platform.host(), name)}});
        }
        QJsonObject home = kugou_section_screen::sectionHome();
        home["banners"] = banners;
        s.reset(home);
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openSection());
        QVERIFY(s.waitFor(QStringLiteral("kugou-banner-2")));
        // The first banner shows its picture, not the grey under it (the list makes its pages afresh as it likes).
        QTRY_VERIFY_WITH_TIMEOUT(pictureShown(s.item(QStringLiteral("kugou-banner-0"))), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        (void)ScreenCapture::save(s.window, QStringLiteral("kugou_recommend_idle_benchmark"));

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(kBareStrip, QUrl());
        std::unique_ptr<QObject> bareRoot(component.create());
        auto* bare = qobject_cast<QQuickWindow*>(bareRoot.get());
        QVERIFY2(bare, qPrintable(component.errorString()));
        bare->setProperty("pictures", pictures);
        bare->show();
        QVERIFY(QTest::qWaitForWindowExposed(bare));

        FrameSlices pageSlices, bareSlices;
        for (int i = 0; i <= runs; ++i) {
            s.window->raise();
            s.window->requestActivate();
            const FrameSlice page = frameSlice(s.window, 12'000);
            bare->raise();
            bare->requestActivate();
            const FrameSlice other = frameSlice(bare, 12'000);
            if (i == 0) continue;  // warm-up
            pageSlices.add(page);
            bareSlices.add(other);
        }
        const FrameSlice page = pageSlices.medians(), other = bareSlices.medians();
        report(QStringLiteral("Kugou recommend tab at rest, %1 renderer, %2 runs of 12 s, medians: the tab %3 fps, %4 % CPU "
                              "(%5x the bare strip's CPU); a bare window sliding the same pictures %6 fps, %7 % CPU")
                   .arg(rendererName(s.window)).arg(runs)
                   .arg(page.fps, 0, 'f', 1).arg(page.cpuPercent, 0, 'f', 2)
                   .arg(page.cpuPercent / std::max(0.001, other.cpuPercent), 0, 'f', 2)
                   .arg(other.fps, 0, 'f', 1).arg(other.cpuPercent, 0, 'f', 2));
    }
};

QTEST_MAIN(TestScreenKugouRecommendIdleBenchmark)
#include "tst_screen_kugou_recommend_idle_benchmark.moc"
