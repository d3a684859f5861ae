/*
 * Gathers photo wishes from built cards into batched requests and keeps the decoded images within
 * a count and a byte limit. cardBuilt queues a name, scheduleBatch arms the pause timer, and
 * loadBatch fetches, decodes and hands each image to store, which evicts and reports the changed
 * names through photosChanged. loadBatch ends by calling scheduleBatch again, so a long queue
 * drains batch by batch. m_requested spans queued, running and answered names, so every path that
 * gives a name up must take it out there, or its card can never ask again.
 */
#include "presentation/screens/library/artist_photo_loader.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/async/off_thread.h"
#include "core/log/log_categories.h"
#include "core/media/artwork_data_decoder.h"
#include "presentation/widgets/library/artist_photo_images.h"
#include <QAtomicInteger>
#include <QPointer>

namespace {
// Images of all loaders go into the one ArtistPhotoImages store, so each loader numbers itself:
// the first gets "a1-", the second "a2-", and their keys "a1-1" and "a2-1" cannot collide.
QString nextKeyPrefix() {
    static QAtomicInteger<quint64> loaders;
    return QStringLiteral("a%1-").arg(loaders.fetchAndAddRelaxed(1) + 1);
}

// One decoding result, carried back from the worker: bytes is none when the text was refused, and
// error then says why.
struct Decoded {
    QString name;
    std::optional<QByteArray> bytes;
    QString error;
};
}  // namespace

ArtistPhotoLoader::ArtistPhotoLoader(Fetch fetch, Clock& clock, QObject* parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_clock(clock), m_keyPrefix(nextKeyPrefix()) {}

// The flag falls first, so a loadBatch that resumes after this point returns before it touches a
// member. The images live outside this object and must be removed one by one.
ArtistPhotoLoader::~ArtistPhotoLoader() {
    *m_alive = false;
    if (m_batchTimer) m_batchTimer->stop();
    m_token.cancel(QStringLiteral("artist tab disposed"));
    for (const Photo& photo : std::as_const(m_photos)) ArtistPhotoImages::remove(photo.source);
}

QStringList ArtistPhotoLoader::pendingNames() const {
    QStringList names;
    for (const auto& entry : m_pending) names << entry.first;
    return names;
}

QString ArtistPhotoLoader::peek(const QString& name) const { return m_photos.value(name).source; }

QString ArtistPhotoLoader::cardBuilt(const QString& name, const QString& path) {
    if (const auto photo = m_photos.constFind(name); photo != m_photos.cend()) {
        // Moving the name to the end marks it most recently used, as store evicts from the front.
        m_order.removeOne(name);
        m_order.append(name);
        return photo->source;
    }
    // Artists without a photo path are never asked for.
    if (name.isEmpty() || path.isEmpty() || m_requested.contains(name)) return {};
    m_requested.insert(name);
    m_pending.append({name, path});
    scheduleBatch();
    return {};
}

// A running timer is not restarted: the pause counts from the first queued card, so steady
// scrolling cannot put the request off forever. While a batch runs nothing is armed, as loadBatch
// calls here when it ends.
void ArtistPhotoLoader::scheduleBatch() {
    if (m_loading || m_pending.isEmpty()) return;
    if (!m_batchTimer) {
        m_batchTimer = m_clock.createTimer(this);
        m_batchTimer->setSingleShot(true);
        connect(m_batchTimer.get(), &ClockTimer::timeout, this,
                [this] { Async::startDetached(loadBatch(), "artist photo batch"); });
    }
    // Cards built within the pause (a screenful) go out in one request.
    if (!m_batchTimer->isActive()) m_batchTimer->start(kBatchPauseMs);
}

void ArtistPhotoLoader::forgetRequested(const QStringList& names) {
    for (const QString& name : names) m_requested.remove(name);
}

QCoro::Task<> ArtistPhotoLoader::loadBatch() {
    if (m_loading || m_pending.isEmpty()) co_return;
    // With 45 names queued the batches are 20, 20 and 5.
    const QList<QPair<QString, QString>> batch = m_pending.mid(0, kBatchSize);
    m_pending.remove(0, batch.size());
    QStringList names;
    for (const auto& entry : batch) names << entry.first;
    // The local token stays tied to this batch, while m_token is the handle through which prune
    // and the destructor cancel it.
    const CancelToken token;
    m_token = token;
    m_inFlight = names;
    m_loading = true;

    // A copy of the shared flag outlives the loader, so it can be read after each co_await when
    // `this` may be gone.
    const std::shared_ptr<bool> alive = m_alive;
    const ApiResult<SingerPhotoResponse> reply = co_await m_fetch(batch, token);
    if (!*alive) co_return;
    if (token.isCancelled() || (!reply.ok() && reply.error.kind == ApiError::Kind::Cancelled)) {
        // Asked again when their cards are built again.
        forgetRequested(names);
    } else if (!reply.ok()) {
        forgetRequested(names);
        qCWarning(lcUi).noquote() << "[ArtistsTab] 获取歌手头像异常: " + reply.error.message;
    } else if (reply->code != 1) {
        forgetRequested(names);
    } else {
        // Strict Base64 with a size cap, off the GUI thread: the text is the player's.
        QList<QPair<QString, QString>> contents;
        for (const SingerPhotoItem& item : reply->data)
            if (item.coverContent && !item.coverContent->isEmpty()) contents.append({item.artistName, *item.coverContent});
        const QList<Decoded> decoded = co_await Async::offThread([contents] {
            QList<Decoded> out;
            for (const auto& [name, text] : contents) {
                Decoded d{name, std::nullopt, {}};
                d.bytes = ArtworkDataDecoder::decodeBytes(text, &d.error);
                out << d;
            }
            return out;
        });
        if (!*alive) co_return;
        if (token.isCancelled()) {
            forgetRequested(names);
        } else {
            QStringList collected;
            QHash<QString, QByteArray> images;
            for (const Decoded& d : decoded) {
                // A photo that fails to decode leaves its name in m_requested, so the same bad
                // text is not fetched over and over.
                if (!d.bytes) {
                    qCWarning(lcUi).noquote() << "[ArtistsTab] 解码歌手头像失败 " + d.name + ": " + d.error;
                    continue;
                }
                // A later entry of the same name replaces an earlier one.
                if (!images.contains(d.name)) collected << d.name;
                images.insert(d.name, *d.bytes);
            }
            // Names are gathered over the whole batch, evictions included, so listeners get one
            // signal.
            QStringList changed;
            for (const QString& name : std::as_const(collected)) store(name, images.value(name), changed);
            if (!changed.isEmpty()) emit photosChanged(changed);
        }
    }
    m_inFlight.clear();
    m_loading = false;
    scheduleBatch();
}

// Replaces or adds one photo. An old one gives back its bytes and its place first, else it would
// count twice in m_bytes and m_order.
void ArtistPhotoLoader::store(const QString& name, const QByteArray& bytes, QStringList& changed) {
    if (const auto old = m_photos.constFind(name); old != m_photos.cend()) {
        m_bytes -= old->bytes.size();
        ArtistPhotoImages::remove(old->source);
        m_order.removeOne(name);
    }
    const QString source = ArtistPhotoImages::store(m_keyPrefix + QString::number(++m_stored), bytes);
    m_photos.insert(name, {bytes, source});
    m_order.append(name);
    m_bytes += bytes.size();
    if (!changed.contains(name)) changed << name;
    // The 201st photo pushes out the front one. A photo larger than kMaxBytes by itself empties
    // the list, itself included.
    while (!m_order.isEmpty() && (m_order.size() > kMaxPhotos || m_bytes > kMaxBytes)) {
        const QString oldest = m_order.takeFirst();
        const Photo evicted = m_photos.take(oldest);
        m_bytes -= evicted.bytes.size();
        ArtistPhotoImages::remove(evicted.source);
        // Asked for again the next time its card is built.
        m_requested.remove(oldest);
        if (!changed.contains(oldest)) changed << oldest;
    }
}

// Walks backwards, so removeAt does not shift entries still to be visited.
void ArtistPhotoLoader::prune(const QSet<QString>& names) {
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        if (names.contains(m_pending.at(i).first)) continue;
        m_requested.remove(m_pending.at(i).first);
        m_pending.removeAt(i);
    }
    if (m_pending.isEmpty() && m_batchTimer) m_batchTimer->stop();
    // A slow batch for artists no longer shown must not hold up the new ones.
    for (const QString& name : std::as_const(m_inFlight)) {
        if (names.contains(name)) continue;
        // One unwanted name cancels the whole batch, and loadBatch then forgets all its names.
        if (!m_token.isCancelled()) m_token.cancel(QStringLiteral("artist letter page changed"));
        break;
    }
}
#include "moc_artist_photo_loader.cpp"
