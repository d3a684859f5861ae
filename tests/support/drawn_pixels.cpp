/*
 * Judges what a window shows from the pixels of a grab, and runs test rows at other device pixel
 * ratios. Areas come in window points and are turned into image pixels by the ratio the grab
 * carries, so that ratio has to be right before anything is measured. read() finds an area's
 * ground colour and counts what differs from it; notLit(), blank() and chevronPointing() draw
 * their verdicts from that. The ratio part starts this same program again with another scale
 * factor and picks the current row's result out of its printed log.
 */
#include "drawn_pixels.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QQuickItem>
#include <QScreen>
#include <QTest>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cmath>

namespace DrawnPixels {
namespace {
// Colours closer than this in every channel are one colour: a ground drawn
// twice over, a rounding in a gradient's last bits.
constexpr int kSameColour = 24;

bool near(QRgb a, QRgb b, int within) {
    return std::abs(qRed(a) - qRed(b)) <= within && std::abs(qGreen(a) - qGreen(b)) <= within &&
           std::abs(qBlue(a) - qBlue(b)) <= within;
}

// Rounds outward, so a partly covered edge pixel counts: at ratio 1.5, x 3 and width 5 span 4.5 to
// 12 and give pixels 4 to 11. The result is empty when the area lies outside the grab, which
// callers check before scanning.
QRect pixelsOf(const QImage& shot, const QRectF& area) {
    const qreal dpr = shot.devicePixelRatio();
    const QRectF scaled(area.x() * dpr, area.y() * dpr, area.width() * dpr, area.height() * dpr);
    return scaled.toAlignedRect().intersected(shot.rect());
}

// `pixel` as `wanted` laid over `ground` at some cover: how much (0..1), or
// -1 when it is another colour.
double coverOf(QRgb pixel, QRgb ground, const QColor& wanted) {
    const double d[3] = {double(wanted.red() - qRed(ground)), double(wanted.green() - qGreen(ground)),
                         double(wanted.blue() - qBlue(ground))};
    const double v[3] = {double(qRed(pixel) - qRed(ground)), double(qGreen(pixel) - qGreen(ground)),
                         double(qBlue(pixel) - qBlue(ground))};
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // The wanted colour equals the ground, so there is no direction to measure along and the
    // division below would be by zero.
    if (length < 1) return -1;
    // Projects the pixel's step away from the ground onto the step from ground to wanted. Grey 128
    // on black with white wanted gives 128 / 255, about 0.5. The result is not clamped, so it can
    // pass 1 or fall below 0.
    const double cover = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length;
    double off = 0;
    for (int i = 0; i < 3; ++i) off = std::max(off, std::abs(v[i] - cover * d[i]));
    // What the projection leaves over is a shift in hue; up to 40 in a channel still passes as the
    // wanted colour.
    return off <= 40 ? cover : -1;
}
}  // namespace

QRectF brightSpan(const QImage& shot, const QRectF& area, int minGray) {
    const QRect px = pixelsOf(shot, area);
    if (px.isEmpty()) return {};
    const qreal scale = shot.devicePixelRatio();
    // Starts crossed, left beyond right, so that finding no bright pixel can be told from finding
    // one.
    int left = px.right() + 1, right = px.left() - 1;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            if (qGray(shot.pixel(x, y)) > minGray) left = qMin(left, x), right = qMax(right, x);
    if (left > right) return {};
    // `right` is the last bright pixel itself, hence the + 1: at scale 2, pixels 10 to 19 give x 5
    // and width 5. Only the horizontal extent is measured; top and height are the area's own.
    return QRectF(left / scale, area.top(), (right + 1 - left) / scale, area.height());
}

double meanGray(const QImage& shot, const QRectF& area) {
    const QRect px = pixelsOf(shot, area);
    if (px.isEmpty()) return 0;
    double sum = 0;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x) sum += qGray(shot.pixel(x, y));
    return sum / (double(px.width()) * px.height());
}

// Takes two passes, as the ground must be known before a pixel can be told from it. An area
// outside the grab leaves all counts at 0, and inColour counts only pixels already counted in lit.
Reading read(const QImage& shot, const QRectF& area, const QColor& wanted) {
    Reading out;
    const QRect px = pixelsOf(shot, area);
    if (px.isEmpty()) return out;
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    // The ground: the commonest colour, counted in steps of 16 a channel.
    QHash<QRgb, int> counts;
    QHash<QRgb, QRgb> example;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const QRgb bucket = qRgb(qRed(p) & 0xF0, qGreen(p) & 0xF0, qBlue(p) & 0xF0);
            // Keeps the first real pixel of each bucket, because the bucket's own value is rounded
            // down by up to 15 a channel and would shift the ground.
            if (++counts[bucket] == 1) example.insert(bucket, p);
        }
    QRgb groundBucket = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), groundBucket = it.key();
    const QRgb ground = example.value(groundBucket);
    out.ground = QColor(ground);
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            ++out.total;
            if (near(p, ground, kSameColour)) continue;
            ++out.lit;
            if (wanted.isValid() && coverOf(p, ground, wanted) >= 0.5) ++out.inColour;
        }
    return out;
}

QString notLit(const QImage& shot, const QRectF& area, double minLitShare, const QColor& wanted) {
    const Reading r = read(shot, area, wanted);
    const auto said = [&] {
        return QStringLiteral("%1 of %2 pixels lit off %3, %4 of them in %5 (area %6,%7 %8x%9)")
            .arg(r.lit).arg(r.total).arg(r.ground.name()).arg(r.inColour)
            .arg(wanted.isValid() ? wanted.name() : QStringLiteral("any colour"))
            .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    };
    // Has to come first: with no pixels, the share test below compares 0 with 0 and would let the
    // area pass as lit.
    if (r.total == 0) return QStringLiteral("nothing of the area is in the window: ") + said();
    if (r.lit < minLitShare * r.total) return QStringLiteral("not lit: ") + said();
    if (wanted.isValid() && 2 * r.inColour < r.lit) return QStringLiteral("not in its colour: ") + said();
    return {};
}

// Allows stray pixels below half a percent: of 10000, 49 lit are still blank and 50 are not. An
// area with no pixels in the grab is not blank.
bool blank(const QImage& shot, const QRectF& area) {
    const Reading r = read(shot, area);
    return r.total > 0 && r.lit * 200 < r.total;
}

int chevronPointing(const QImage& shot, const QRectF& area) {
    const QRect px = pixelsOf(shot, area);
    const Reading reading = read(shot, area);
    if (px.isEmpty() || reading.lit == 0) return 0;
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const QRgb ground = reading.ground.rgb();
    // The mean x of the lit pixels of each row, and the lit rows' span.
    QList<QPair<int, double>> rows;
    for (int y = px.top(); y <= px.bottom(); ++y) {
        double sum = 0;
        int n = 0;
        for (int x = px.left(); x <= px.right(); ++x)
            if (!near(image.pixel(x, y), ground, kSameColour)) sum += x, ++n;
        if (n > 0) rows.append({y, sum / n});
    }
    if (rows.size() < 3) return 0;
    // The first and last thirds of the lit rows are the ends and the rest is the middle: 10 rows
    // split into 3, 4 and 3.
    const int third = int(rows.size()) / 3;
    double ends = 0, middle = 0;
    int endCount = 0, middleCount = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (i < third || i >= rows.size() - third) ends += rows[i].second, ++endCount;
        else middle += rows[i].second, ++middleCount;
    }
    if (endCount == 0 || middleCount == 0) return 0;
    const double lean = middle / middleCount - ends / endCount;
    // Works in image pixels. For a ">", ends averaging x 12 and a middle averaging 16 lean by 4,
    // giving 1; a lean of half a pixel or less tells nothing.
    return lean > 0.5 ? 1 : lean < -0.5 ? -1 : 0;
}

QRectF areaOf(QQuickWindow* window, const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
        .intersected(QRectF(0, 0, window->width(), window->height()));
}

QImage grab(QQuickWindow* window) {
    QImage shot = window->grabWindow();
    const qreal ratio = window->effectiveDevicePixelRatio();
    // Sets the ratio only when the image really has that many pixels, give or take one for
    // rounding. An 800 wide grab of an 800 wide window at ratio 1.5 is not 1200 wide and keeps the
    // ratio it came with.
    if (!shot.isNull() && std::abs(shot.width() - window->width() * ratio) <= 1) shot.setDevicePixelRatio(ratio);
    return shot;
}

namespace {
// Set only in the environment of a program started by outcomeAtRatio(); its presence marks that
// program, and its value is the ratio it was started for.
constexpr const char* kOneRatio = "VSN_TEST_ROWS_AT_RATIO";
}  // namespace

qreal screenRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1;
}

bool startedForOneRatio() { return qEnvironmentVariableIsSet(kOneRatio); }

QString outcomeAtRatio(qreal ratio) {
    // A program started for one ratio never starts another; without this stop, a scale factor that
    // has no effect would start programs without end.
    if (startedForOneRatio())
        return QStringLiteral("started for the rows at %1, this program draws at %2: QT_SCALE_FACTOR did not take")
            .arg(qEnvironmentVariable(kOneRatio)).arg(screenRatio());
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    // The data tag is left out of the key, so all rows of a function share one run at that ratio.
    const QString key = function + u'@' + QString::number(ratio);
    // What each program printed, by function and ratio.
    static QHash<QString, QString> printed;
    if (!printed.contains(key)) {
        QProcess program;
        // Starts from this program's own environment, so settings such as QT_QUICK_BACKEND carry
        // over.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(ratio));
        env.insert(QString::fromLatin1(kOneRatio), QString::number(ratio));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        // Started as this test's own name (the folder's program runs it by that name).
        program.start(QCoreApplication::arguments().value(0), {function});
        const bool ended = program.waitForStarted() && program.waitForFinished(240'000);
        QString out = QString::fromLocal8Bit(program.readAll());
        // The note is stored with the output, so a program that failed to start or ran past 240
        // seconds is not started again for the next row.
        if (!ended) out += QStringLiteral("\n(the program at ratio %1 did not end)").arg(ratio);
        printed.insert(key, out);
    }
    const QString out = printed.value(key);
    // Matches the "::function(tag)" part of a Qt Test result line; a test without data rows has
    // empty brackets.
    const QString row = QStringLiteral("::%1(%2)").arg(function, QString::fromLatin1(QTest::currentDataTag()));
    const QStringList lines = out.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(row)) continue;
        if (lines[i].startsWith(QLatin1String("PASS")) || lines[i].startsWith(QLatin1String("SKIP"))) return {};
        if (!lines[i].startsWith(QLatin1String("FAIL"))) continue;
        QStringList told{lines[i]};
        // Indented lines right after a FAIL line carry its details, such as the compared values
        // and the location.
        for (int j = i + 1; j < lines.size() && lines[j].startsWith(u' '); ++j) told << lines[j];
        return QStringLiteral("at ratio %1: ").arg(ratio) + told.join(u'\n');
    }
    return QStringLiteral("at ratio %1 the row has no outcome; the program printed:\n").arg(ratio) + out.right(3000);
}

QString rendererName(QQuickWindow* window) {
    switch (window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return QStringLiteral("software");
    case QSGRendererInterface::OpenGL: return QStringLiteral("opengl");
    default: return QStringLiteral("another graphics API (%1)").arg(int(window->rendererInterface()->graphicsApi()));
    }
}

// Any QT_QUICK_BACKEND value other than "software", unset included, counts as asking for OpenGL.
QString rendererMismatch(QQuickWindow* window) {
    const bool software = qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software");
    const QString drawn = rendererName(window);
    const QString asked = software ? QStringLiteral("software") : QStringLiteral("opengl");
    if (drawn == asked) return {};
    return QStringLiteral("asked for the %1 renderer, drawn by %2: this machine has no %1 for Qt Quick").arg(asked, drawn);
}

}  // namespace DrawnPixels
