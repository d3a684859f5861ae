#include "presentation/screens/storage/local_storage_browse_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/async/off_thread.h"
#include "core/log/log_categories.h"
#include "domain/library/server_file_menu_policy.h"
#include "domain/library/storage_volume_rules.h"

namespace {
const QString kStorageBrowseTag = QStringLiteral("[LocalStorageBrowse] ");

QString storageRowIconName(ServerFileMenuPolicy::IconKind kind) {
    switch (kind) {
    case ServerFileMenuPolicy::IconKind::Folder: return QStringLiteral("folder");
    case ServerFileMenuPolicy::IconKind::Music: return QStringLiteral("music");
    case ServerFileMenuPolicy::IconKind::Photo: return QStringLiteral("photo");
    case ServerFileMenuPolicy::IconKind::Text: return QStringLiteral("text");
    case ServerFileMenuPolicy::IconKind::Unknown: break;
    }
    return QStringLiteral("unknown");
}

MusicModel storageRowTrack(const QVariantMap& row) {
    MusicModel track;
    track.name = row.value("name").toString();
    track.path = row.value("path").toString();
    return track;
}

QList<QVariantMap> storageRows(const FolderListResponse& reply, const QString& path) {
    QList<QVariantMap> rows;
    rows.reserve(reply.folders.size() + reply.files.size());
    for (const FolderItem& folder : reply.folders)
        rows.append(QVariantMap{{"name", folder.name},
                     {"path", folder.path},
                     {"folder", true},
                     {"scanned", folder.isScan.value_or(false)},
                     {"kind", storageRowIconName(ServerFileMenuPolicy::IconKind::Folder)},
                     {"audio", false}});
    for (const FileItem& file : reply.files)
        rows.append(QVariantMap{{"name", file.name},
                     {"path", StorageVolumeRules::resolvedFilePath(file.filesPath, path, file.name)},
                     {"folder", false},
                     {"scanned", false},
                     {"kind", storageRowIconName(ServerFileMenuPolicy::iconKindOf(file.name, false))},
                     {"audio", ServerFileMenuPolicy::isAudioFileName(file.name)}});
    return rows;
}
}  // namespace

LocalStorageBrowseController::LocalStorageBrowseController(QObject* parent)
    : QObject(parent),
      m_model(new PagedListModel({"name", "path", "folder", "scanned", "kind", "audio"}, this)) {
    m_model->setPageSize(kPageSize);
    connect(m_model, &PagedListModel::pageRequested, this, &LocalStorageBrowseController::onPageRequested);
}

// Whatever is still out finds its generation gone.
LocalStorageBrowseController::~LocalStorageBrowseController() {
    ++m_loadGeneration;
    ++m_playGeneration;
}

void LocalStorageBrowseController::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services)
        connect(m_services, &StorageBrowseServices::playbackChanged, this, [this] {
            ++m_highlightRevision;
            emit highlightChanged();
        });
    emit servicesChanged();
}

void LocalStorageBrowseController::setClock(AppClock* clock) {
    if (m_clock == clock) return;
    m_clock = clock;
    emit clockChanged();
}

QVariantList LocalStorageBrowseController::crumbs() const {
    QVariantList out;
    for (qsizetype i = 0; i < m_steps.size(); ++i)
        out.append(QVariantMap{{"name", m_steps[i].name}, {"path", m_steps[i].path}, {"root", i == 0}});
    return out;
}

bool LocalStorageBrowseController::isWatchingStorage() const { return m_storageTimer && m_storageTimer->isActive(); }

QString LocalStorageBrowseController::folderPath() const { return m_steps.isEmpty() ? QString() : m_steps.last().path; }

void LocalStorageBrowseController::start() {
    m_steps = {{QStringLiteral("root"), {}}, {m_storageName, m_storagePath}};
    emit crumbsChanged();
    listFolder(m_storagePath);
    if (!StorageVolumeRules::isRemovable(m_storagePath) || !m_clock) return;
    m_storageTimer = m_clock->clock().createTimer(this);
    connect(m_storageTimer.get(), &ClockTimer::timeout, this,
            [this] { Async::startDetached(watchStorage(), "storage check"); });
    m_storageTimer->start(kStorageCheckMs);
}

void LocalStorageBrowseController::listFolder(const QString& path) {
    Async::startDetached([](QCoro::Task<bool> listing) -> QCoro::Task<> { co_await std::move(listing); }(loadFolder(path)),
                         "storage folder");
}

QCoro::Task<> LocalStorageBrowseController::watchStorage() { co_await checkStorage(); }

void LocalStorageBrowseController::setState(bool loading, const QString& error) {
    if (m_loading == loading && m_errorText == error) return;
    m_loading = loading;
    m_errorText = error;
    emit stateChanged();
}

QCoro::Task<bool> LocalStorageBrowseController::loadFolder(QString path) {
    const QPointer<LocalStorageBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (m_storageRemoved || !services) co_return false;
    const quint64 generation = ++m_loadGeneration;
    setState(true, {});
    const ApiResult<FolderListResponse> reply = co_await services->folderList(QStringLiteral("local_twe"), path);
    const auto stale = [&] { return !self || m_storageRemoved || generation != m_loadGeneration; };
    if (stale()) co_return false;
    const bool success = reply.ok() && reply->isSuccess;
    if (!success) {
        if (co_await checkStorage()) co_return false;
        if (stale()) co_return false;
        showRows({});
        setState(false, reply.ok() ? reply->message : reply.error.message);
        co_return false;
    }
    const auto build = [listing = *reply, path] { return storageRows(listing, path); };
    // Thousands of rows are built on a worker; the GUI thread only shows them.
    QList<QVariantMap> rows = reply->folders.size() + reply->files.size() > kRowsBuiltOnWorker
                                  ? co_await Async::offThread(build)
                                  : build();
    if (stale()) co_return false;
    showRows(std::move(rows));
    setState(false, {});
    co_return true;
}

// The view takes a folder's rows a page at a time: a folder of thousands of
// files never builds thousands of delegates at once.
void LocalStorageBrowseController::showRows(QList<QVariantMap> rows) {
    m_rows = std::move(rows);
    m_model->clear();
    m_model->reload();
}

void LocalStorageBrowseController::onPageRequested(int offset, int limit, quint64 generation) {
    const QList<QVariantMap> page = m_rows.mid(offset, limit);
    m_model->applyPage(generation, offset, page, offset + page.size() < m_rows.size());
}

QCoro::Task<bool> LocalStorageBrowseController::checkStorage() {
    const QPointer<LocalStorageBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!StorageVolumeRules::isRemovable(m_storagePath) || m_storageRemoved || m_checking || !services)
        co_return m_storageRemoved;
    m_checking = true;
    const ApiResult<FolderListResponse> reply = co_await services->folderList(QStringLiteral("local"), {});
    if (!self) co_return false;
    m_checking = false;
    // A failed check is no proof that the disk is gone.
    if (!reply.ok() || !reply->isSuccess) co_return false;
    for (const FolderItem& volume : reply->folders)
        if (StorageVolumeRules::pathsMatch(volume.path, m_storagePath)) co_return false;
    qCInfo(lcUi).noquote() << kStorageBrowseTag + QStringLiteral("storage removed: ") + m_storagePath;
    m_storageRemoved = true;
    ++m_loadGeneration;
    if (m_storageTimer) m_storageTimer->stop();
    emit closeRequested(true);
    co_return true;
}

void LocalStorageBrowseController::openFolder(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    const QVariantMap entry = m_rows.at(row);
    const QString name = entry.value("name").toString();
    Async::startDetached(enterFolder({name.isEmpty() ? QStringLiteral("unknown") : name, entry.value("path").toString()}),
                         "storage folder");
}

QCoro::Task<> LocalStorageBrowseController::enterFolder(Step step) {
    const QPointer<LocalStorageBrowseController> self(this);
    const bool listed = co_await loadFolder(step.path);
    // A folder that could not be listed is not entered: the error shows under the old crumbs.
    if (!self || !listed) co_return;
    m_steps.append(std::move(step));
    emit crumbsChanged();
}

bool LocalStorageBrowseController::goBack() {
    if (m_steps.size() < 3) return false;
    const QString parent = m_steps.at(m_steps.size() - 2).path;
    m_steps.removeLast();
    emit crumbsChanged();
    listFolder(parent.isEmpty() ? m_storagePath : parent);
    return true;
}

void LocalStorageBrowseController::openCrumb(int index) {
    if (index < 0 || index >= m_steps.size() - 1) return;
    if (index == 0) {
        emit closeRequested(false);
        return;
    }
    const QString path = m_steps.at(index).path;
    m_steps.resize(index + 1);
    emit crumbsChanged();
    listFolder(path.isEmpty() ? m_storagePath : path);
}

void LocalStorageBrowseController::reload() {
    listFolder(folderPath());
}

void LocalStorageBrowseController::tapFile(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    const QVariantMap entry = m_rows.at(row);
    if (!entry.value("audio").toBool()) {
        emit toastRequested(QStringLiteral("unsupportedFileType"));
        return;
    }
    Async::startDetached(playEntry(entry, {}), "storage play");
}

QCoro::Task<> LocalStorageBrowseController::playEntry(QVariantMap row, QString expectedSn) {
    const QPointer<LocalStorageBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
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
    const QString name = row.value("name").toString();
    const QString path = row.value("path").toString();
    const quint64 generation = ++m_playGeneration;
    // Only the newest play finishes; a switch of player in between cancels it.
    const auto stillOurs = [&] {
        if (!self || !services || generation != m_playGeneration) return false;
        if (services->isPrimaryControlAvailable() && services->currentDeviceSn() == sn) return true;
        emit toastRequested(QStringLiteral("localLibraryDeviceChanged"));
        return false;
    };
    // The play-all's own answer decides nothing: the play that follows does.
    (void)co_await services->playFolderFrom(folderPath(), path);
    if (!stillOurs()) co_return;
    const Outcome<> played = co_await services->playFile(name, path);
    if (!stillOurs()) co_return;
    if (played) setPendingPath(path);
    else emit toastRequested(QStringLiteral("playFailedRetry"));
}

void LocalStorageBrowseController::setPendingPath(const QString& path) {
    m_pendingPath = path;
    ++m_highlightRevision;
    emit highlightChanged();
    if (!m_clock) return;
    if (!m_pendingTimer) {
        m_pendingTimer = m_clock->clock().createTimer(this);
        m_pendingTimer->setSingleShot(true);
        connect(m_pendingTimer.get(), &ClockTimer::timeout, this, [this] {
            m_pendingPath.clear();
            ++m_highlightRevision;
            emit highlightChanged();
        });
    }
    m_pendingTimer->start(kPendingHighlightMs);
}

bool LocalStorageBrowseController::isHighlighted(const QString& path) const {
    if (!m_pendingPath.isEmpty()) return StorageVolumeRules::pathsMatch(m_pendingPath, path);
    MusicModel track;
    track.path = path;
    return m_services && m_services->isPlaying(track);
}

void LocalStorageBrowseController::menuOpened() { m_menuDeviceSn = m_services ? m_services->currentDeviceSn() : QString(); }

bool LocalStorageBrowseController::canRunMenuPlayback(const QString& sn) {
    if (sn.isEmpty()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"));
        return false;
    }
    if (!m_services || m_services->currentDeviceSn() != sn) {
        emit toastRequested(QStringLiteral("localLibraryDeviceChanged"));
        return false;
    }
    return true;
}

void LocalStorageBrowseController::menuPlay(int row) {
    if (row < 0 || row >= m_rows.size() || !canRunMenuPlayback(m_menuDeviceSn)) return;
    Async::startDetached(playEntry(m_rows.at(row), m_menuDeviceSn), "storage menu play");
}

void LocalStorageBrowseController::menuPlayNext(int row) {
    if (row < 0 || row >= m_rows.size() || !canRunMenuPlayback(m_menuDeviceSn)) return;
    Async::startDetached(playNextEntry(m_rows.at(row), m_menuDeviceSn), "storage play next");
}

QCoro::Task<> LocalStorageBrowseController::playNextEntry(QVariantMap row, QString expectedSn) {
    const QPointer<LocalStorageBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    const Outcome<> queued = co_await services->playNext(storageRowTrack(row), expectedSn);
    if (!self) co_return;
    emit toastRequested(queued                                             ? QStringLiteral("playNextSuccess")
                        : queued.kind() == OutcomeKind::Unsupported  ? QStringLiteral("playNextUnsupported")
                        : queued.kind() == OutcomeKind::Cancelled    ? QStringLiteral("localLibraryDeviceChanged")
                        : queued.kind() == OutcomeKind::NotConnected ? QStringLiteral("deviceNotConnectedError")
                                                                     : QStringLiteral("playNextFailed"));
}

QString LocalStorageBrowseController::formatOf(const QString& name) { return ServerFileMenuPolicy::extensionOf(name).toUpper(); }
