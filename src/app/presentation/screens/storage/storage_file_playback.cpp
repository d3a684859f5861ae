/*
 * Plays a file from a storage page, queues it as next, and tells which row to highlight. A play
 * sends the folder first and the file second, and checks after each wait that it is still the
 * newest and that the player has not changed. Success marks the path as pending for a limited
 * time, during which it outranks what the player reports. Each change of the highlight raises a
 * revision, so rows ask isHighlighted again. Menu actions are tied to the player that was current
 * when menuOpened ran.
 */
#include "presentation/screens/storage/storage_file_playback.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "domain/library/storage_volume_rules.h"

StorageFilePlayback::StorageFilePlayback(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

// A play still out finds its generation gone.
StorageFilePlayback::~StorageFilePlayback() { ++m_playGeneration; }

void StorageFilePlayback::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    // The old services must be cut off first, or their playback changes would go on raising the
    // revision here.
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services) connect(m_services, &StorageBrowseServices::playbackChanged, this, &StorageFilePlayback::bump);
}

void StorageFilePlayback::bump() {
    ++m_revision;
    emit highlightChanged();
}

// The strings are taken by value and moved into the coroutine, which outlives this call and so
// cannot hold references to the caller's.
void StorageFilePlayback::play(QString name, QString path, QString folder, QString expectedSn) {
    Async::startDetached(playEntry(std::move(name), std::move(path), std::move(folder), std::move(expectedSn)), "storage play");
}

void StorageFilePlayback::playNext(QString name, QString path, QString expectedSn) {
    Async::startDetached(playNextEntry(std::move(name), std::move(path), std::move(expectedSn)), "storage play next");
}

QCoro::Task<> StorageFilePlayback::playEntry(QString name, QString path, QString folder, QString expectedSn) {
    const QPointer<StorageFilePlayback> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    // An empty expected serial means the player current now. A given one, such as a menu's, must
    // still match, or the play is refused before anything is sent.
    const QString sn = expectedSn.isEmpty() ? services->currentDeviceSn() : expectedSn;
    if (sn.isEmpty()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"));
        co_return;
    }
    if (services->currentDeviceSn() != sn) {
        emit toastRequested(QStringLiteral("localLibraryDeviceChanged"));
        co_return;
    }
    if (!services->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"));
        co_return;
    }
    // The number is raised only after the checks, so a refused play does not cancel one already
    // running.
    const quint64 generation = ++m_playGeneration;
    // Only the newest play finishes; a switch of player in between cancels it.
    const auto stillOurs = [&] {
        // A play overtaken by a newer one stops silently, since the newer one reports for itself.
        // Testing self first also keeps the emit below from running on a destroyed object.
        if (!self || !services || generation != m_playGeneration) return false;
        if (services->isPrimaryControlAvailable() && services->currentDeviceSn() == sn) return true;
        emit toastRequested(QStringLiteral("localLibraryDeviceChanged"));
        return false;
    };
    // The play-all's own answer decides nothing: the play that follows does.
    (void)co_await services->playFolderFrom(folder, path);
    // Without this check between the two requests, the file could be sent to a player chosen
    // during the first wait.
    if (!stillOurs()) co_return;
    const Outcome<> played = co_await services->playFile(name, path);
    if (!stillOurs()) co_return;
    if (played) setPendingPath(path);
    else emit toastRequested(QStringLiteral("playFailedRetry"));
}

void StorageFilePlayback::setPendingPath(const QString& path) {
    m_pendingPath = path;
    bump();
    // The timer is created and connected once, then started again for each later play, so the
    // timeout handler is not connected twice.
    if (!m_pendingTimer) {
        m_pendingTimer = m_clock.createTimer(this);
        m_pendingTimer->setSingleShot(true);
        connect(m_pendingTimer.get(), &ClockTimer::timeout, this, [this] {
            m_pendingPath.clear();
            bump();
        });
    }
    m_pendingTimer->start(kPendingHighlightMs);
}

bool StorageFilePlayback::isHighlighted(const QString& path) const {
    // While a path is pending it alone decides: after a tap on a.flac with the player still
    // reporting b.flac, a is lit and b is not. Once the timer clears it, the player's report
    // counts again.
    if (!m_pendingPath.isEmpty()) return StorageVolumeRules::pathsMatch(m_pendingPath, path);
    MusicModel track;
    track.path = path;
    return m_services && m_services->isPlaying(track);
}

// Without services the serial becomes empty, which canRunMenuPlayback treats as not connected.
void StorageFilePlayback::menuOpened() { m_menuDeviceSn = m_services ? m_services->currentDeviceSn() : QString(); }

// Call menuOpened first, as the serial it stored is compared here. An empty one gives the caller's
// own key; a different current player gives localLibraryDeviceChanged.
bool StorageFilePlayback::canRunMenuPlayback(const QString& notConnectedKey) {
    if (m_menuDeviceSn.isEmpty()) {
        emit toastRequested(notConnectedKey);
        return false;
    }
    if (!m_services || m_services->currentDeviceSn() != m_menuDeviceSn) {
        emit toastRequested(QStringLiteral("localLibraryDeviceChanged"));
        return false;
    }
    return true;
}

// This leaves the play generation alone, so queueing a track does not cancel a play still waiting.
QCoro::Task<> StorageFilePlayback::playNextEntry(QString name, QString path, QString expectedSn) {
    const QPointer<StorageFilePlayback> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    MusicModel track;
    track.name = name;
    track.path = path;
    const Outcome<> queued = co_await services->playNext(std::move(track), expectedSn);
    if (!self) co_return;
    // The success test comes first, then the failure kinds with a message of their own; any other
    // kind falls through to playNextFailed.
    emit toastRequested(queued                                       ? QStringLiteral("playNextSuccess")
                        : queued.kind() == OutcomeKind::Unsupported  ? QStringLiteral("playNextUnsupported")
                        : queued.kind() == OutcomeKind::Cancelled    ? QStringLiteral("localLibraryDeviceChanged")
                        : queued.kind() == OutcomeKind::NotConnected ? QStringLiteral("deviceNotConnectedError")
                                                                     : QStringLiteral("playNextFailed"));
}
#include "moc_storage_file_playback.cpp"
