/*
 * Picks one picture address for a track from its inputs and publishes it again when an input
 * changes. Each setter that sees a new value stores it, signals inputsChanged() and runs
 * resolve(), which asks kind() for the winning input and passes the address it makes to
 * setSource(). Service data is decoded in a detached coroutine, so its picture arrives later; the
 * generation counter raised by resolve() tells a late result that it was overtaken.
 */
#include "presentation/widgets/library/shared_music_cover_source.h"
#include "core/async/detached_task.h"
#include "core/media/artwork_data_decoder.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "presentation/widgets/now_playing_artwork_image_provider.h"
#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

SharedMusicCoverSource::SharedMusicCoverSource(QObject* parent) : QObject(parent) {}

bool SharedMusicCoverSource::isInsideFolder(const QString& path, const QString& folder) {
    if (path.trimmed().isEmpty() || folder.trimmed().isEmpty()) return false;
    // The ".." test looks at whole segments of the path as written: "/covers/../a.jpg" is refused
    // wherever it leads, while "/covers/a..b.jpg" passes.
    if (!QDir::isAbsolutePath(path) || path.split(u'/').contains(QStringLiteral(".."))) return false;
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();  // empty when missing
    const QString root = QFileInfo(folder).canonicalFilePath();
    // The slash after the root keeps a sibling out: with root "/data/covers",
    // "/data/covers2/a.jpg" does not match. An empty root must fail first, or the prefix would
    // shrink to "/".
    return !real.isEmpty() && !root.isEmpty() && file.isFile() && real.startsWith(root + u'/');
}

SharedMusicCoverSource::Kind SharedMusicCoverSource::kind(const QString& serviceArtwork, const QString& localPath,
                                                          const QString& coverUrl, const QString& coversFolder) {
    // Any non-empty service artwork settles the choice, so a failed decode does not fall back to
    // the local file or the cover URL.
    if (!serviceArtwork.isEmpty()) return serviceArtwork.startsWith(u"http") ? Kind::ServiceUrl : Kind::ServiceData;
    if (!localPath.trimmed().isEmpty() && isInsideFolder(localPath.trimmed(), coversFolder)) return Kind::LocalFile;
    if (!coverUrl.trimmed().isEmpty()) return Kind::CoverUrl;
    return Kind::Default;
}

void SharedMusicCoverSource::setServiceArtwork(const QString& value) {
    if (m_serviceArtwork == value) return;
    m_serviceArtwork = value;
    emit inputsChanged();
    resolve();
}

void SharedMusicCoverSource::setLocalPath(const QString& value) {
    if (m_localPath == value) return;
    m_localPath = value;
    emit inputsChanged();
    resolve();
}

void SharedMusicCoverSource::setCoverUrl(const QString& value) {
    if (m_coverUrl == value) return;
    m_coverUrl = value;
    emit inputsChanged();
    resolve();
}

void SharedMusicCoverSource::setCoversFolder(const QString& value) {
    if (m_coversFolder == value) return;
    m_coversFolder = value;
    emit inputsChanged();
    resolve();
}

void SharedMusicCoverSource::resolve() {
    // Raised for every kind, so a switch away from service data also overtakes a decode still
    // under way.
    const quint64 generation = ++m_generation;
    switch (kind(m_serviceArtwork, m_localPath, m_coverUrl, m_coversFolder)) {
    case Kind::ServiceUrl: setSource(ArtworkImageProvider::imageSource(m_serviceArtwork)); break;
    case Kind::ServiceData:
        setSource({});  // the default picture while the data decodes
        Async::startDetached(decodeServiceData(m_serviceArtwork, generation), "service artwork decode");
        break;
    case Kind::LocalFile: setSource(QUrl::fromLocalFile(m_localPath.trimmed()).toString()); break;
    case Kind::CoverUrl: {
        const QString url = m_coverUrl.trimmed();
        setSource(url.startsWith(u"image:") || url.startsWith(u"qrc:") ? url : ArtworkImageProvider::imageSource(url));
        break;
    }
    case Kind::Default: setSource({}); break;
    }
}

QCoro::Task<> SharedMusicCoverSource::decodeServiceData(QString data, quint64 generation) {
    // The object may be destroyed while the coroutine is suspended, so the pointer is tested
    // before m_generation is read. The parameters are taken by value and live on in the
    // coroutine's frame.
    QPointer<SharedMusicCoverSource> self(this);
    const std::optional<QImage> image = co_await ArtworkDataDecoder::decode(data);
    if (!self || generation != m_generation) co_return;  // overtaken or gone
    if (!image) {
        emit serviceArtworkDecoded(false);
        co_return;
    }
    // The name comes from the content, so equal data gets an equal key: 20 hex digits, the first
    // 10 bytes of the digest.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(data.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
    setSource(NowPlayingArtworkImageProvider::store(QStringLiteral("service-") + key, *image));
    emit serviceArtworkDecoded(true);
}

void SharedMusicCoverSource::setSource(const QString& source) {
    if (m_source == source) return;
    m_source = source;
    emit sourceChanged();
}
#include "moc_shared_music_cover_source.cpp"
