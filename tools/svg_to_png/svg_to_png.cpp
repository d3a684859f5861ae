// Build-time helper: renders one SVG of ours to a PNG of a given width,
// keeping the drawing's aspect ratio. Usage: svg_to_png in.svg out.png width
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    // Text in the drawings needs fonts, hence a GUI application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg_to_png in.svg out.png width\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const int width = QByteArray(argv[3]).toInt();
    const QRectF box = renderer.viewBoxF();
    if (!renderer.isValid() || width <= 0 || box.isEmpty()) {
        std::fprintf(stderr, "svg_to_png: cannot render %s\n", argv[1]);
        return 1;
    }
    const int height = int(std::lround(width * box.height() / box.width()));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "svg_to_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
