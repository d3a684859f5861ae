/*
 * Keeps encoded photo bytes in a process-wide table and serves them to QML as images. store() puts
 * bytes under a key and returns the source naming it; when that source is loaded, the provider
 * gets the key back as its id, fetches the bytes and decodes them. One mutex guards the table,
 * because the provider reads it from another thread than the code that fills it.
 */
#include "presentation/widgets/library/artist_photo_images.h"
#include "core/log/log_categories.h"
#include "core/media/artwork_data_decoder.h"
#include <QHash>
#include <QMutex>
#include <QQmlEngine>

namespace {
QMutex& photoMutex() {
    static QMutex mutex;
    return mutex;
}
QHash<QString, QByteArray>& photoBytes() {
    static QHash<QString, QByteArray> bytes;
    return bytes;
}
QString sourcePrefix() { return QStringLiteral("image://") + QLatin1String(ArtistPhotoImages::kProviderId) + u'/'; }
}  // namespace

ArtistPhotoImages* ArtistPhotoImages::create(QQmlEngine* qml, QJSEngine*) {
    // The check keeps a second call from replacing the engine's provider. The engine takes
    // ownership of the one added here.
    if (qml && !qml->imageProvider(QLatin1String(kProviderId)))
        qml->addImageProvider(QLatin1String(kProviderId), new ArtistPhotoImageProvider());
    return new ArtistPhotoImages(qml);
}

// Storing again under a key replaces its bytes and returns the same source.
QString ArtistPhotoImages::store(const QString& key, const QByteArray& bytes) {
    QMutexLocker lock(&photoMutex());
    photoBytes().insert(key, bytes);
    return sourcePrefix() + key;
}

void ArtistPhotoImages::remove(const QString& source) {
    // A source without this prefix is not from store() and is ignored.
    if (!source.startsWith(sourcePrefix())) return;
    QMutexLocker lock(&photoMutex());
    photoBytes().remove(source.mid(sourcePrefix().size()));
}

// Returns a QByteArray of its own, so decoding runs outside the lock and outlasts a remove(). An
// unknown key gives an empty array.
QByteArray ArtistPhotoImages::bytes(const QString& key) {
    QMutexLocker lock(&photoMutex());
    return photoBytes().value(key);
}

int ArtistPhotoImages::count() {
    QMutexLocker lock(&photoMutex());
    return int(photoBytes().size());
}

// Decoded on the image loader's thread whatever the card asks: a photo is peer data.
ArtistPhotoImageProvider::ArtistPhotoImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {}

QImage ArtistPhotoImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QByteArray bytes = ArtistPhotoImages::bytes(id);
    QString error;
    QImage image;
    if (!bytes.isEmpty()) {
        if (auto decoded = ArtworkDataDecoder::decodeImage(bytes, &error, requestedSize)) image = std::move(*decoded);
        else qCDebug(lcUi).noquote() << "[ArtistPhotoImages] unreadable photo:" << error;
    }
    // Scaled to cover the requested size, not to fit in it: a 300×200 picture asked for at 100×100
    // becomes 150×100. A missing or unreadable photo stays a null image.
    if (!image.isNull() && requestedSize.isValid())
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (size) *size = image.size();
    return image;
}
#include "moc_artist_photo_images.cpp"
