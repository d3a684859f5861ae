// Build-time helper: draws the measurement wizard's sound-field animation as
// one atlas image, 69 frames of 480 x 300 in rows of 6, for one channel.
// Usage: magic_rings_atlas left|right|combined out.png
//
// The rings leave the playing speaker (left, right, or both at once from the
// centre), grow and fade before they reach the frame's edge, so a frame can be
// fitted into any box without a ring being cut. The frames loop seamlessly:
// frame 69 would be frame 0 again.
//
// The frames are drawn as light intensity and stored through one palette
// (transparent, deep blue, bright blue, ice white): a paletted image is a
// fraction of the size of a full-colour one, and it is bundled into the program.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kFrames = 69;
constexpr int kColumns = 6;
constexpr int kFrameWidth = 480;
constexpr int kFrameHeight = 300;
constexpr int kRings = 4;
constexpr double kPi = 3.14159265358979323846;

QColor light(double level) {
    const int v = int(std::lround(std::clamp(level, 0.0, 1.0) * 255));
    return QColor(v, v, v);
}

// One source's rings at loop position t (0..1); `largest` keeps them inside the frame.
void drawSource(QPainter& p, QPointF centre, double t, double largest) {
    p.setCompositionMode(QPainter::CompositionMode_Lighten);
    for (int i = 0; i < kRings; ++i) {
        const double phase = std::fmod(t + double(i) / kRings, 1.0);
        const double grown = 1.0 - std::pow(1.0 - phase, 1.6);
        const double radius = 12.0 + grown * (largest - 12.0);
        // Rises quickly, then fades to nothing at the largest radius.
        const double strength = std::min(1.0, phase * 10.0) * std::pow(1.0 - phase, 0.8);
        if (strength <= 0.004)
            continue;
        const double width = 1.4 + 2.2 * (1.0 - phase);
        const double outer = radius + width * 3;
        QRadialGradient glow(centre, outer);
        const double inner = std::max(0.0, (radius - width * 3) / outer);
        glow.setColorAt(0, light(0));
        glow.setColorAt(inner, light(0));
        glow.setColorAt((inner + 1) / 2, light(0.3 * strength));
        glow.setColorAt(1, light(0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, outer, outer);
        // Young rings are bright, older ones deepen to blue as they fade.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(light(strength * (0.55 + 0.4 * (1.0 - phase))), width));
        p.drawEllipse(centre, radius, radius);
    }
    // The speaker's own pulse, twice per loop.
    const double pulse = (std::sin(4 * kPi * t) + 1) / 2;
    const double haloRadius = 26 + 8 * pulse;
    QRadialGradient halo(centre, haloRadius);
    halo.setColorAt(0, light(0.6 + 0.2 * pulse));
    halo.setColorAt(0.4, light(0.35 + 0.1 * pulse));
    halo.setColorAt(1, light(0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, haloRadius, haloRadius);
    p.setBrush(light(0.7));
    p.setPen(QPen(light(1), 1));
    p.drawEllipse(centre, 5.0 + pulse, 5.0 + pulse);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawFrame(QPainter& p, const QString& channel, int frame) {
    const double t = double(frame) / kFrames;
    const double midY = kFrameHeight / 2.0;
    // Rings stay inside the frame: at most the half height less a margin.
    const double largest = midY - 8;
    if (channel == QLatin1String("combined")) {
        drawSource(p, QPointF(kFrameWidth / 2.0, midY), t, largest);
        return;
    }
    const bool left = channel == QLatin1String("left");
    // The silent speaker is only marked.
    p.setPen(QPen(light(0.3), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(kFrameWidth * (left ? 0.7 : 0.3), midY), 5, 5);
    drawSource(p, QPointF(kFrameWidth * (left ? 0.3 : 0.7), midY), t, largest);
}

// Light level to colour: transparent, deep blue, bright blue, ice white.
QList<QRgb> palette() {
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) {
        const double v = i / 255.0;
        const double alpha = std::min(1.0, v * 1.8);
        QColor c;
        if (v < 0.55) {
            const double k = v / 0.55;
            c = QColor::fromRgbF(float(0.12 + k * (0.29 - 0.12)), float(0.25 + k * (0.55 - 0.25)), float(0.55 + k * 0.45));
        } else {
            const double k = (v - 0.55) / 0.45;
            c = QColor::fromRgbF(float(0.29 + k * (0.84 - 0.29)), float(0.55 + k * (0.92 - 0.55)), 1.0f);
        }
        table.append(qRgba(c.red(), c.green(), c.blue(), int(std::lround(alpha * 255))));
    }
    return table;
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[1], "left") && std::strcmp(argv[1], "right") && std::strcmp(argv[1], "combined"))) {
        std::fprintf(stderr, "usage: magic_rings_atlas left|right|combined out.png\n");
        return 2;
    }
    const QString channel = QString::fromLatin1(argv[1]);
    const int rows = (kFrames + kColumns - 1) / kColumns;
    QImage levels(kColumns * kFrameWidth, rows * kFrameHeight, QImage::Format_RGB32);
    levels.fill(Qt::black);
    QPainter painter(&levels);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < kFrames; ++k) {
        painter.save();
        const QRect cell((k % kColumns) * kFrameWidth, (k / kColumns) * kFrameHeight, kFrameWidth, kFrameHeight);
        painter.setClipRect(cell);
        painter.translate(cell.topLeft());
        drawFrame(painter, channel, k);
        painter.restore();
    }
    painter.end();

    QImage atlas(levels.size(), QImage::Format_Indexed8);
    atlas.setColorTable(palette());
    for (int y = 0; y < levels.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(levels.constScanLine(y));
        uchar* to = atlas.scanLine(y);
        for (int x = 0; x < levels.width(); ++x)
            to[x] = uchar(qRed(from[x]));
    }
    // Smallest file: it is bundled into the program.
    if (!atlas.save(QString::fromLocal8Bit(argv[2]), "PNG", 0)) {
        std::fprintf(stderr, "magic_rings_atlas: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
