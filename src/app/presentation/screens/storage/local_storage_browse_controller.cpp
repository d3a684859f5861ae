/*
 * Walks one storage volume of the player: m_steps holds the way down, and loadFolder() fetches a
 * folder's rows and hands them to m_pages for the view. Going down waits for the listing before
 * the step is added, while goBack() and openCrumb() shorten the steps first and list afterwards.
 * m_loadGeneration and m_storageRemoved decide whether a reply may still be applied after a wait.
 * The storage check runs from a timer and after a failed listing, and can close the page. The
 * volume's name and path must be set before start(), which builds the first steps from them.
 */
#include "presentation/screens/storage/local_storage_browse_controller.h"
#include "presentation/widgets/app_clock.h"
#include <utility>
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/async/off_thread.h"
#include "core/log/log_categories.h"
#include "domain/library/server_file_menu_policy.h"
#include "domain/library/storage_volume_rules.h"
#include "presentation/screens/storage/storage_rows.h"

namespace {
const QString kStorageBrowseTag = QStringLiteral("[LocalStorageBrowse] ");

// A file's path is resolved against `path`, so that must be the folder the reply was requested
// for. The function takes all it needs as arguments, which lets loadFolder() run it on a worker
// thread.
QList<QVariantMap> storageRows(const FolderListResponse& reply, const QString& path) {
    QList<QVariantMap> rows;
    rows.reserve(reply.folders.size() + reply.files.size());
    for (const FolderItem& folder : reply.folders) rows.append(StorageRows::folderRow(folder));
    for (const FileItem& file : reply.files)
        rows.append(StorageRows::fileRow(file.name, StorageVolumeRules::resolvedFilePath(file.filesPath, path, file.name)));
    return rows;
}
}  // namespace

LocalStorageBrowseController::LocalStorageBrowseController(QObject* parent) : LocalStorageBrowseController(AppClock::forPages(), parent) {}

// The pages and the playback are children of this object and are deleted with it. The clock is
// held by reference and must outlive the controller.
LocalStorageBrowseController::LocalStorageBrowseController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock),
      m_pages(new StorageRowPages({"name", "path", "folder", "scanned", "kind", "audio"}, kPageSize, this)),
      m_playback(new StorageFilePlayback(clock, this)) {
    connect(m_playback, &StorageFilePlayback::toastRequested, this, &LocalStorageBrowseController::toastRequested);
    connect(m_playback, &StorageFilePlayback::highlightChanged, this, &LocalStorageBrowseController::highlightChanged);
}

// Whatever is still out finds its generation gone.
LocalStorageBrowseController::~LocalStorageBrowseController() { ++m_loadGeneration; }

void LocalStorageBrowseController::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    m_services = services;
    // The playback gets the same services, so a file is played through the ones that listed it.
    m_playback->setServices(services);
    emit servicesChanged();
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
    // Step 0 is the way out of the page and has no path; step 1 is the volume itself. goBack() and
    // openCrumb() count on this layout.
    m_steps = {{QStringLiteral("root"), {}}, {m_storageName, m_storagePath}};
    emit crumbsChanged();
    listFolder(m_storagePath);
    // A volume that is not removable gets no timer, and checkStorage() returns early for it as
    // well.
    if (!StorageVolumeRules::isRemovable(m_storagePath)) return;
    m_storageTimer = m_clock.createTimer(this);
    connect(m_storageTimer.get(), &ClockTimer::timeout, this,
            [this] { Async::startDetached(watchStorage(), "storage check"); });
    m_storageTimer->start(kStorageCheckMs);
}

void LocalStorageBrowseController::listFolder(const QString& path) {
    // The small coroutine drops the bool result, as the detached start is given a task without a
    // value. The listing is passed as a parameter and not captured, because a parameter lives in
    // the coroutine's frame while a capture would die with the temporary lambda.
    Async::startDetached([](QCoro::Task<bool> listing) -> QCoro::Task<> { co_await std::move(listing); }(loadFolder(path)),
                         "storage folder");
}

QCoro::Task<> LocalStorageBrowseController::watchStorage() { co_await checkStorage(); }

void LocalStorageBrowseController::setState(bool loading, const QString& error) {
    // An unchanged pair sends no signal, so repeated reloads do not make the page evaluate its
    // bindings for nothing.
    if (m_loading == loading && m_errorText == error) return;
    m_loading = loading;
    m_errorText = error;
    emit stateChanged();
}

QCoro::Task<bool> LocalStorageBrowseController::loadFolder(QString path) {
    const QPointer<LocalStorageBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (m_storageRemoved || !services) co_return false;
    // Taking a new number makes every listing still out stale, whichever folder it was for.
    const quint64 generation = ++m_loadGeneration;
    setState(true, {});
    const ApiResult<FolderListResponse> reply = co_await services->folderList(QStringLiteral("local_twe"), path);
    // `self` has to be tested first: the other two tests read members, which are gone once the
    // controller is deleted. The test is repeated after each wait, since the user may have moved
    // on meanwhile.
    const auto stale = [&] { return !self || m_storageRemoved || generation != m_loadGeneration; };
    if (stale()) co_return false;
    const bool success = reply.ok() && reply->isSuccess;
    if (!success) {
        // A listing also fails when the disk was pulled out. The check comes before the error is
        // shown, so in that case the page closes and shows no error.
        if (co_await checkStorage()) co_return false;
        if (stale()) co_return false;
        // The rows are cleared on failure, so the error does not stand over the contents of
        // another folder.
        m_pages->show({});
        setState(false, reply.ok() ? reply->message : reply.error.message);
        co_return false;
    }
    // The lambda owns copies of the reply and the path, so the worker does not reach into the
    // controller. A folder of 2000 entries is still built here; 2001 go to the worker.
    const auto build = [listing = *reply, path] { return storageRows(listing, path); };
    // Thousands of rows are built on a worker; the GUI thread only shows them.
    QList<QVariantMap> rows = reply->folders.size() + reply->files.size() > kRowsBuiltOnWorker
                                  ? co_await Async::offThread(build)
                                  : build();
    if (stale()) co_return false;
    m_pages->show(std::move(rows));
    setState(false, {});
    co_return true;
}

// Returns true once the disk is known to be gone. A call made while another check is out returns
// false without asking again, so timer ticks do not pile up behind a reply that takes longer than
// 3 s.
QCoro::Task<bool> LocalStorageBrowseController::checkStorage() {
    const QPointer<LocalStorageBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!StorageVolumeRules::isRemovable(m_storagePath) || m_storageRemoved || m_checking || !services)
        co_return std::as_const(m_storageRemoved);
    m_checking = true;
    const ApiResult<FolderListResponse> reply = co_await services->folderList(QStringLiteral("local"), {});
    if (!self) co_return false;
    m_checking = false;
    // A failed check is no proof that the disk is gone.
    if (!reply.ok() || !reply->isSuccess) co_return false;
    // A successful reply is taken at its word: if no volume matches the path, even because the
    // list is empty, the disk counts as removed.
    for (const FolderItem& volume : reply->folders)
        if (StorageVolumeRules::pathsMatch(volume.path, m_storagePath)) co_return false;
    qCInfo(lcUi).noquote() << kStorageBrowseTag + QStringLiteral("storage removed: ") + m_storagePath;
    // The flag and the new generation are set before closeRequested goes out, so a listing still
    // waiting cannot write to the page afterwards, and loadFolder() refuses to start another.
    m_storageRemoved = true;
    ++m_loadGeneration;
    if (m_storageTimer) m_storageTimer->stop();
    emit closeRequested(true);
    co_return true;
}

void LocalStorageBrowseController::openFolder(int row) {
    if (row < 0 || row >= m_pages->rows().size()) return;
    // The row is read before the load starts, because a successful load replaces the rows.
    const QVariantMap entry = m_pages->rows().at(row);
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
    // With {root, volume} there is nothing above to show and the page should close. With {root,
    // volume, Music} the parent is the volume at index 1.
    if (m_steps.size() < 3) return false;
    // The parent's path is copied before the last step is removed; a step without a path falls
    // back to the volume's own.
    const QString parent = m_steps.at(m_steps.size() - 2).path;
    m_steps.removeLast();
    emit crumbsChanged();
    listFolder(parent.isEmpty() ? m_storagePath : parent);
    return true;
}

void LocalStorageBrowseController::openCrumb(int index) {
    // The last step is the folder already shown, so it is not a target.
    if (index < 0 || index >= m_steps.size() - 1) return;
    if (index == 0) {
        emit closeRequested(false);
        return;
    }
    const QString path = m_steps.at(index).path;
    // With four steps and index 1, two remain: the root and the volume. They are cut before the
    // listing, so if it fails, reload() tries the chosen folder and not the one left.
    m_steps.resize(index + 1);
    emit crumbsChanged();
    listFolder(path.isEmpty() ? m_storagePath : path);
}

void LocalStorageBrowseController::reload() {
    listFolder(folderPath());
}

void LocalStorageBrowseController::tapFile(int row) {
    if (row < 0 || row >= m_pages->rows().size()) return;
    const QVariantMap entry = m_pages->rows().at(row);
    if (!entry.value("audio").toBool()) {
        emit toastRequested(QStringLiteral("unsupportedFileType"));
        return;
    }
    // A tap leaves the last argument empty, while the menu actions pass the device noted for the
    // menu.
    m_playback->play(entry.value("name").toString(), entry.value("path").toString(), folderPath(), {});
}

bool LocalStorageBrowseController::isHighlighted(const QString& path) const { return m_playback->isHighlighted(path); }

void LocalStorageBrowseController::menuOpened() { m_playback->menuOpened(); }

void LocalStorageBrowseController::menuPlay(int row) {
    // The row is tested first, so canRunMenuPlayback() is not asked about a row that no longer
    // exists.
    if (row < 0 || row >= m_pages->rows().size() || !m_playback->canRunMenuPlayback(QStringLiteral("deviceNotConnectedError"))) return;
    const QVariantMap& entry = m_pages->rows().at(row);
    m_playback->play(entry.value("name").toString(), entry.value("path").toString(), folderPath(), m_playback->menuDeviceSn());
}

void LocalStorageBrowseController::menuPlayNext(int row) {
    if (row < 0 || row >= m_pages->rows().size() || !m_playback->canRunMenuPlayback(QStringLiteral("deviceNotConnectedError"))) return;
    const QVariantMap& entry = m_pages->rows().at(row);
    m_playback->playNext(entry.value("name").toString(), entry.value("path").toString(), m_playback->menuDeviceSn());
}

QString LocalStorageBrowseController::formatOf(const QString& name) { return ServerFileMenuPolicy::extensionOf(name).toUpper(); }
#include "moc_local_storage_browse_controller.cpp"
