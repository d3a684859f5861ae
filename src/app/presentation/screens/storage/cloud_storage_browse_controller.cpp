/*
 * Lists the folders of a cloud drive or WebDAV share through the services object, turns each reply
 * into rows for the paged model, and plays a tapped music file with its neighbours. A requested
 * listing runs through loadFolder, which raises m_loadGeneration so that an earlier one still
 * waiting applies nothing. Opening a folder, going back and jumping to a crumb share enterStep,
 * which changes m_steps after the listing has succeeded. start sets the first step, so it comes
 * before any navigation.
 */
#include "presentation/screens/storage/cloud_storage_browse_controller.h"
#include <algorithm>
#include "core/async/detached_task.h"
#include "core/async/off_thread.h"
#include "core/log/log_categories.h"
#include "presentation/screens/storage/storage_rows.h"

namespace {
const QString kCloudBrowseTag = QStringLiteral("[CloudStorageBrowse] ");
const QString kWebDavPlayFailed = QStringLiteral("播放失败，请在设备端同屏操作");
const QString kWebDavUnsupported = QStringLiteral("暂不支持手机端直接播放，请在设备端操作");

// Folders come before files. It works from its argument and touches no controller member, because
// loadFolder may run it on a worker thread.
QList<QVariantMap> cloudRows(const FolderListResponse& reply) {
    QList<QVariantMap> rows;
    rows.reserve(reply.folders.size() + reply.files.size());
    for (const FolderItem& folder : reply.folders) rows.append(StorageRows::folderRow(folder));
    for (const FileItem& file : reply.files) rows.append(StorageRows::fileRow(file.name, file.filesPath));
    return rows;
}
}  // namespace

// The row handlers below read "name", "path", "folder" and "audio" back by key; a key that doesn't
// match yields an empty string or false there, not an error.
CloudStorageBrowseController::CloudStorageBrowseController(QObject* parent)
    : QObject(parent), m_pages(new StorageRowPages({"name", "path", "folder", "scanned", "kind", "audio"}, kPageSize, this)) {
}

// Whatever listing is still out finds its generation gone.
CloudStorageBrowseController::~CloudStorageBrowseController() { ++m_loadGeneration; }

void CloudStorageBrowseController::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

QVariantList CloudStorageBrowseController::crumbs() const {
    QVariantList out;
    for (const Step& step : m_steps) out.append(QVariantMap{{"name", step.name}, {"path", step.path}});
    return out;
}

void CloudStorageBrowseController::start() {
    // The root is the step with an empty path; goBack and openCrumb list it like any other step.
    m_steps = {{m_title, {}}};
    emit crumbsChanged();
    if (m_initialListing.canConvert<FolderListResponse>()) {
        const FolderListResponse root = m_initialListing.value<FolderListResponse>();
        if (root.isSuccess) {
            // Raised here too, although nothing is requested: a listing still out from before must
            // not replace these rows.
            ++m_loadGeneration;
            m_pages->show(cloudRows(root));
            setState(false, {});
            return;
        }
    }
    listFolder({});
}

void CloudStorageBrowseController::setState(bool loading, const QString& error) {
    // m_loading starts out true with no error, so the first setState(true, {}) emits nothing.
    if (m_loading == loading && m_errorText == error) return;
    m_loading = loading;
    m_errorText = error;
    emit stateChanged();
}

void CloudStorageBrowseController::listFolder(const QString& path) {
    // The task is a parameter of the lambda, not a capture: a parameter lives in the coroutine's
    // frame, while captures would die with the temporary lambda at the first wait.
    Async::startDetached([](QCoro::Task<bool> listing) -> QCoro::Task<> { co_await std::move(listing); }(loadFolder(path)),
                         "cloud folder");
}

// The path is taken by value because the caller's string may be gone once the coroutine waits.
// True means that this listing is now on the page; false covers failure, no services and being
// overtaken.
QCoro::Task<bool> CloudStorageBrowseController::loadFolder(QString path) {
    const QPointer<CloudStorageBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    // Left before the generation is raised, so a listing already out stays valid and the state
    // doesn't change.
    if (!services) co_return false;
    const quint64 generation = ++m_loadGeneration;
    setState(true, {});
    const ApiResult<FolderListResponse> reply =
        co_await services->folderList(isWebDav() ? QStringLiteral("webdav") : QStringLiteral("cloud"), path);
    // A listing started later decides what the page shows.
    const auto stale = [&] { return !self || generation != m_loadGeneration; };
    // self is tested first, since the generation is read through this. An overtaken listing also
    // leaves the loading state alone, as that now belongs to the newer one.
    if (stale()) co_return false;
    if (!reply.ok() || !reply->isSuccess) {
        const QString message = reply.ok() ? reply->message : reply.error.message;
        qCInfo(lcUi).noquote() << kCloudBrowseTag + QStringLiteral("listing failed: ") + message;
        // The old rows go, so that the error doesn't stand over entries of another folder.
        m_pages->show({});
        setState(false, message);
        co_return false;
    }
    // The closure holds its own copy of the listing, so the worker shares nothing with the
    // controller.
    const auto build = [listing = *reply] { return cloudRows(listing); };
    // 1,500 folders and 501 files make 2,001 rows and go to the worker; exactly 2,000 are built
    // here.
    QList<QVariantMap> rows = reply->folders.size() + reply->files.size() > kRowsBuiltOnWorker
                                  ? co_await Async::offThread(build)
                                  : build();
    // Building on the worker was a second wait, in which the controller may have gone or a newer
    // listing begun.
    if (stale()) co_return false;
    m_pages->show(std::move(rows));
    setState(false, {});
    co_return true;
}

void CloudStorageBrowseController::openFolder(int row) {
    if (row < 0 || row >= m_pages->rows().size()) return;
    const QVariantMap entry = m_pages->rows().at(row);
    Async::startDetached(enterStep({entry.value("name").toString(), entry.value("path").toString()}, m_steps.size()),
                         "cloud folder");
}

// The breadcrumb moves only once the folder has listed: a failed listing
// leaves it on the folder last shown, which Retry lists again.
QCoro::Task<> CloudStorageBrowseController::enterStep(Step step, qsizetype keepSteps) {
    const QPointer<CloudStorageBrowseController> self(this);
    const bool listed = co_await loadFolder(step.path);
    if (!self || !listed) co_return;
    // keepSteps was computed before the wait; the minimum keeps resize from padding a list that is
    // shorter by now with empty steps.
    m_steps.resize(std::min(keepSteps, m_steps.size()));
    m_steps.append(std::move(step));
    emit crumbsChanged();
}

bool CloudStorageBrowseController::goBack() {
    if (m_steps.size() < 2) return false;
    // With root/A/B, step 1 (A) is listed and one step kept; enterStep then appends A, giving
    // root/A. True says that the way back has started, not that it succeeded.
    Async::startDetached(enterStep(m_steps.at(m_steps.size() - 2), m_steps.size() - 2), "cloud back");
    return true;
}

void CloudStorageBrowseController::openCrumb(int index) {
    // The last step is refused because it is the folder shown; reload lists that one again.
    if (index < 0 || index >= m_steps.size() - 1) return;
    Async::startDetached(enterStep(m_steps.at(index), index), "cloud crumb");
}

// Goes past enterStep because the breadcrumb stays the same. Before start there are no steps, and
// the empty path lists the root.
void CloudStorageBrowseController::reload() { listFolder(m_steps.isEmpty() ? QString() : m_steps.last().path); }

QStringList CloudStorageBrowseController::playListOfFolder() const {
    QStringList out;
    for (const QVariantMap& row : m_pages->rows()) {
        const QString path = row.value("path").toString();
        // Files without a path are left out, as the player would have nothing to open.
        if (!row.value("folder").toBool() && row.value("audio").toBool() && !path.isEmpty()) out << path;
    }
    return out;
}

void CloudStorageBrowseController::tapFile(int row) {
    if (row < 0 || row >= m_pages->rows().size()) return;
    const QVariantMap entry = m_pages->rows().at(row);
    if (entry.value("folder").toBool()) return;
    if (!entry.value("audio").toBool()) {
        // WebDAV has its own texts, sent as the argument of an empty key; the cloud drive uses
        // catalogue keys.
        if (isWebDav()) emit toastRequested({}, {kWebDavUnsupported});
        else emit toastRequested(QStringLiteral("unsupportedFileType"));
        return;
    }
    Async::startDetached(playEntry(entry), "cloud play");
}

QCoro::Task<> CloudStorageBrowseController::playEntry(QVariantMap row) {
    const QPointer<CloudStorageBrowseController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services || !services->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"));
        co_return;
    }
    const QString name = row.value("name").toString();
    const QString path = row.value("path").toString();
    // Read once: source can be changed from QML during the wait, and the failure text must match
    // the service that was called.
    const bool webDav = isWebDav();
    if (webDav && path.isEmpty()) {
        emit toastRequested({}, {kWebDavPlayFailed});
        co_return;
    }
    Outcome<> played;
    // The play list is collected before the wait, so opening another folder meanwhile doesn't
    // alter it.
    if (webDav) played = co_await services->playWebDavFiles(path, playListOfFolder(), name);
    else played = co_await services->playCloudFiles(path, playListOfFolder(), name);
    if (!self) co_return;
    if (played) {
        emit toastRequested(QStringLiteral("nowPlaying"), {name});
        co_return;
    }
    // The player's message goes to the log; the user gets a fixed text.
    qCInfo(lcUi).noquote() << kCloudBrowseTag + QStringLiteral("play failed: ") + played.message();
    if (webDav) emit toastRequested({}, {kWebDavPlayFailed});
    else emit toastRequested(QStringLiteral("playFailedRetry"));
}
#include "moc_cloud_storage_browse_controller.cpp"
