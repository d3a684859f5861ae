/*
 * Draws an app icon in one colour and hands it to Qt Quick as an image. source() packs the tint
 * and the icon's address into an image URL, and the provider's requestImage() unpacks that id,
 * reads the picture, passes it through tinted() and stores the result. Both sides must agree on
 * the layout of the id. The cache is shared by the whole process and is touched only under
 * cacheMutex().
 */
#include "presentation/widgets/tinted_icons.h"
#include "core/log/log_categories.h"
#include <QCache>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QQmlEngine>

namespace {
QString sourcePrefix() { return QStringLiteral("image://") + QLatin1String(TintedIcons::kProviderId) + u'/'; }

// The icons drawn so far, by id and size; an icon is a few kilobytes.
QMutex& cacheMutex() {
    static QMutex mutex;
    return mutex;
}
QCache<QString, QImage>& drawn() {
    // The limit is in bytes, 4 MiB, because requestImage() gives each entry its byte size as cost.
    static QCache<QString, QImage> cache(4 * 1024 * 1024);
    return cache;
}

// Only the app's own pictures: a resource or a local file.
QString readablePath(const QUrl& url) {
    // "qrc:/icons/a.svg" becomes ":/icons/a.svg", the form QImageReader opens; any other scheme
    // gives an empty path, which requestImage() refuses.
    if (url.scheme() == u"qrc") return u':' + url.path();
    if (url.isLocalFile()) return url.toLocalFile();
    return {};
}
}  // namespace

TintedIcons* TintedIcons::create(QQmlEngine* qml, QJSEngine*) {
    if (qml && !qml->imageProvider(QLatin1String(kProviderId)))
        qml->addImageProvider(QLatin1String(kProviderId), new TintedIconProvider());
    return new TintedIcons(nullptr);
}

QString TintedIcons::source(const QUrl& icon, const QColor& tint) {
    if (icon.isEmpty()) return {};
    if (!tint.isValid() || tint.alpha() == 0) return icon.toString();
    // Encoding the address turns its slashes into %2F, so the first slash of the id ends the tint:
    // red over "qrc:/a.svg" gives "ffff0000/qrc%3A%2Fa.svg".
    return sourcePrefix() + tint.name(QColor::HexArgb).mid(1) + u'/' +
           QString::fromLatin1(QUrl::toPercentEncoding(icon.toString()));
}

QImage TintedIcons::tinted(const QImage& picture, const QColor& tint) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    // SourceIn keeps the tint only as far as the pixel below is opaque, so a picture without
    // transparency comes out as a plain rectangle.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), tint);
    return out;
}

TintedIconProvider::TintedIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {}

QImage TintedIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QString key = id + u'@' + QString::number(requestedSize.width()) + u'x' + QString::number(requestedSize.height());
    {
        // The lock is dropped before reading and drawing, so a slow icon holds up no other; two
        // threads may draw the same one, and the later insert replaces the earlier.
        QMutexLocker lock(&cacheMutex());
        if (const QImage* hit = drawn().object(key)) {
            if (size) *size = hit->size();
            return *hit;
        }
    }
    const qsizetype slash = id.indexOf(u'/');
    const QColor tint = QColor::fromString(u'#' + id.left(slash));
    // The engine may hand the id back partly decoded; decoding once more restores the URL.
    QImageReader reader(readablePath(QUrl(QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8()))));
    if (slash <= 0 || !tint.isValid() || reader.fileName().isEmpty()) {
        qCDebug(lcUi).noquote() << "[TintedIcons] bad icon request:" << id;
        return {};
    }
    // A vector icon is drawn at the asked size, not scaled from its own.
    if (requestedSize.isValid() && !requestedSize.isEmpty()) {
        // The picture's proportions are kept: a 24x24 icon asked for at 48x32 is drawn at 32x32.
        QSize scaled = reader.size();
        if (scaled.isValid()) scaled.scale(requestedSize, Qt::KeepAspectRatio);
        reader.setScaledSize(scaled.isValid() ? scaled : requestedSize);
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        qCDebug(lcUi).noquote() << "[TintedIcons] unreadable icon:" << reader.fileName() << reader.errorString();
        return {};
    }
    QImage image = TintedIcons::tinted(picture, tint);
    if (size) *size = image.size();
    QMutexLocker lock(&cacheMutex());
    // The cache owns the copy and may delete it at once if it costs more than the limit, so the
    // local image is returned.
    drawn().insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}
#include "moc_tinted_icons.cpp"
