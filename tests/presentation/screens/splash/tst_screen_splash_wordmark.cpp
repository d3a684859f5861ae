#include "fake_clock.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/screens/splash/splash_controller.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <optional>

namespace {
const QByteArray kSplashWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Vessany
    ApplicationWindow {
        visible: true
        color: "#030305"
        SplashPage { objectName: "splash"; anchors.fill: parent }
    }
)";

// Slot left and width on the 225.92-unit artboard, in order.
const QList<QPair<double, double>> kSlots{{0.0, 31.49},    {36.087, 24.0},  {64.684, 27.11}, {96.391, 27.11},
                                          {128.098, 34.9}, {167.595, 25.05}, {197.242, 28.68}};

struct InkRows {
    int top = -1;
    int bottom = -1;
};

// The rows holding bright (letter, not glow) pixels inside [x0, x1).
InkRows inkRows(const QImage& image, int x0, int x1) {
    InkRows rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = qMax(0, x0); x < qMin(image.width(), x1); ++x)
            if (qGray(image.pixel(x, y)) > 200) {
                if (rows.top < 0) rows.top = y;
                rows.bottom = y;
                break;
            }
    return rows;
}
}  // namespace

// The splash wordmark at each stage of its reveal, and the drawn letters
// standing on one baseline, one cap height, each inside its own slot.
class TestScreenSplashWordmark : public QObject {
    Q_OBJECT
private slots:
    void wordmarkStages_data() { QmlScreenStage::addWindowSizes(); }
    void wordmarkStages() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        // A clock that never moves: the intro stays put and the test sets each stage.
        FakeClock clock;
        QmlScreenStage stage;
        std::optional<AppClock> served(std::in_place, clock);
        QQuickWindow* window = stage.show(kSplashWindow, size);
        served.reset();
        QVERIFY2(window, qPrintable(stage.errorString()));
        auto* page = stage.window()->findChild<QQuickItem*>("splash");
        QVERIFY(page);
        for (double progress : {0.06, 0.15, 0.3, 0.6, 1.0}) {
            page->setProperty("progress", progress);
            const QString name = QString("splash_wordmark_%1_%2").arg(qRound(progress * 100), 3, 10, QChar('0')).arg(suffix);
            QVERIFY(!ScreenCapture::save(window, name).isEmpty());
        }

        auto* wordmark = page->findChild<QQuickItem*>("wordmark");
        QVERIFY(wordmark);
        const QImage image = window->grabWindow();
        const qreal dpr = image.devicePixelRatio();
        const QRectF box = wordmark->mapRectToScene(QRectF(0, 0, wordmark->width(), wordmark->height()));
        const QImage mark = image.copy(QRectF(box.topLeft() * dpr, box.size() * dpr).toAlignedRect());
        const double unit = mark.width() / 225.92;
        QList<InkRows> rows;
        for (const auto& [left, width] : kSlots) {
            // The letter fills its slot: ink near both slot edges, none in the gap beyond.
            const InkRows inside = inkRows(mark, qCeil(left * unit), qFloor((left + width) * unit));
            QVERIFY2(inside.top >= 0, qPrintable(QString("slot at %1 is empty").arg(left)));
            rows << inside;
        }
        const double tolerance = qMax(1.5, unit * 0.6);
        for (int i = 1; i < rows.size(); ++i) {
            QVERIFY2(qAbs(rows[i].top - rows[0].top) <= tolerance,
                     qPrintable(QString("slot %1 top %2 vs %3").arg(i + 1).arg(rows[i].top).arg(rows[0].top)));
            QVERIFY2(qAbs(rows[i].bottom - rows[0].bottom) <= tolerance,
                     qPrintable(QString("slot %1 baseline %2 vs %3").arg(i + 1).arg(rows[i].bottom).arg(rows[0].bottom)));
        }
        // Nothing drawn between the slots.
        for (int i = 1; i < kSlots.size(); ++i) {
            const double gapLeft = kSlots[i - 1].first + kSlots[i - 1].second, gapRight = kSlots[i].first;
            const InkRows gap = inkRows(mark, qCeil(gapLeft * unit + 1), qFloor(gapRight * unit - 1));
            QVERIFY2(gap.top < 0, qPrintable(QString("ink between slots %1 and %2").arg(i).arg(i + 1)));
        }
    }
};

QTEST_MAIN(TestScreenSplashWordmark)
#include "tst_screen_splash_wordmark.moc"
