#include "presentation/screens/library/network_server_browser_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/library_scan_commands.h"
#include "domain/library/server_file_menu_policy.h"
#include "presentation/screens/storage/storage_rows.h"

namespace {
const QString kNetworkBrowseTag = QStringLiteral("[NetworkServerBrowser] ");
const QString kRootMarker = QStringLiteral("__ROOT_DIRECTORY__");
const QString kServerMarker = QStringLiteral("__NETWORK_SERVER__");
}  // namespace

NetworkServerBrowserController::NetworkServerBrowserController(QObject* parent) : NetworkServerBrowserController(AppClock::forPages(), parent) {}

NetworkServerBrowserController::NetworkServerBrowserController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock),
      m_pages(new StorageRowPages({"name", "path", "folder", "scanned", "kind", "audio"}, kPageSize, this)),
      m_playback(new StorageFilePlayback(clock, this)) {
    connect(m_playback, &StorageFilePlayback::toastRequested, this, &NetworkServerBrowserController::toastRequested);
    connect(m_playback, &StorageFilePlayback::highlightChanged, this, &NetworkServerBrowserController::highlightChanged);
}

// A listing still out finds its generation gone.
NetworkServerBrowserController::~NetworkServerBrowserController() { ++m_loadGeneration; }

void NetworkServerBrowserController::setStorage(StorageBrowseServices* storage) {
    if (m_storage == storage) return;
    m_storage = storage;
    m_playback->setServices(storage);
    emit servicesChanged();
}

void NetworkServerBrowserController::setScan(ScanSourcesServices* scan) {
    if (m_scan == scan) return;
    m_scan = scan;
    emit servicesChanged();
}

QVariantList NetworkServerBrowserController::crumbs() const {
    QVariantList out;
    for (const Crumb& c : m_crumbs) {
        const QString marker = c.label == kRootMarker ? QStringLiteral("root") : c.label == kServerMarker ? QStringLiteral("server") : QString();
        out.append(QVariantMap{{"label", marker.isEmpty() ? c.label : QString()}, {"marker", marker}});
    }
    return out;
}

void NetworkServerBrowserController::setState(bool loading, const QString& errorKey) {
    m_loading = loading;
    m_errorKey = errorKey;
    emit stateChanged();
}

void NetworkServerBrowserController::setMarked(int row) {
    if (m_marked == row) return;
    m_marked = row;
    emit markedChanged();
}

void NetworkServerBrowserController::start() {
    const QString rootLabel = m_serverName.isEmpty() ? m_serverIp : m_serverName;
    m_rootFolderParam = m_serverIp.isEmpty() ? m_serverName : m_serverIp;
    m_crumbs = {{kRootMarker, kRootKey}, {rootLabel.isEmpty() ? kServerMarker : rootLabel, kRootKey}};
    emit levelChanged();
    Async::startDetached([](QCoro::Task<bool> run) -> QCoro::Task<> { co_await std::move(run); }(list({})), "server top level");
}

QCoro::Task<bool> NetworkServerBrowserController::list(Listing listing) {
    const QPointer<NetworkServerBrowserController> self(this);
    const QPointer<StorageBrowseServices> storage(m_storage);
    if (!storage) co_return false;
    std::optional<QString> key;
    if (listing.resetToRoot) key = m_rootFolderParam;
    else if (!listing.goBack) key = listing.folder ? listing.folder : m_currentPath;
    const quint64 generation = ++m_loadGeneration;
    setMarked(-1);
    setState(true, {});
    QString folder, serverIp, serverName;
    if (listing.goBack) serverName = QStringLiteral("go_back");
    else if (key) folder = *key;
    else {
        // The first listing: the server by its address, or by its name without one.
        serverIp = m_serverIp;
        if (m_serverIp.isEmpty()) serverName = m_serverName;
    }
    const ApiResult<FolderListResponse> reply = co_await storage->serverFolderList(m_serverType, folder, serverIp, serverName);
    // A listing started later decides what the page shows.
    if (!self || generation != m_loadGeneration) co_return false;
    const bool success = reply.ok() && reply->isSuccess;
    if (success) {
        m_folders = reply->folders;
        m_files = reply->files;
    } else {
        qCWarning(lcLibrary).noquote() << kNetworkBrowseTag + QStringLiteral("folder failed: code=") +
                                              (reply.ok() ? reply->errorCode : QString()) + QStringLiteral(", message=") +
                                              (reply.ok() ? reply->message : reply.error.message);
        m_folders.clear();
        m_files.clear();
    }
    QList<QVariantMap> rows;
    rows.reserve(m_folders.size() + m_files.size());
    for (const FolderItem& f : m_folders) rows.append(StorageRows::folderRow(f));
    for (const FileItem& f : m_files) rows.append(StorageRows::fileRow(f.name, f.filesPath));
    m_pages->show(std::move(rows));
    setState(false, success ? QString() : QStringLiteral("getFolderContentsFailed"));
    co_return success;
}

void NetworkServerBrowserController::openRow(int row) {
    if (m_loading || row < 0) return;
    if (row < m_folders.size()) {
        const FolderItem& folder = m_folders.at(row);
        Async::startDetached(enter(folder.name.isEmpty() ? folder.path : folder.name), "server folder");
        return;
    }
    const std::optional<FileItem> file = fileAt(row);
    if (!file) return;
    if (ServerFileMenuPolicy::isAudioFileName(file->name)) emit fileSheetRequested(row, file->name);
    else emit snackRequested(QStringLiteral("unsupportedFileType"), {}, true);
}

std::optional<FileItem> NetworkServerBrowserController::fileAt(int row) const {
    const qsizetype i = row - m_folders.size();
    if (i < 0 || i >= m_files.size()) return std::nullopt;
    return m_files.at(i);
}

QCoro::Task<> NetworkServerBrowserController::enter(QString key) {
    const QPointer<NetworkServerBrowserController> self(this);
    const QString previous = m_currentPath.value_or(kRootKey);
    Listing listing;
    listing.folder = key;
    // A folder that could not be listed is not entered: history and crumbs stay.
    if (!co_await list(listing) || !self) co_return;
    m_pathHistory.append(previous);
    m_currentPath = key;
    m_crumbs.append({key, key});
    emit levelChanged();
}

QCoro::Task<bool> NetworkServerBrowserController::climb() {
    const QPointer<NetworkServerBrowserController> self(this);
    if (m_crumbs.size() < 3) co_return false;
    const QString previous = m_pathHistory.isEmpty() ? kRootKey : m_pathHistory.last();
    Listing listing;
    listing.resetToRoot = previous == kRootKey;
    listing.goBack = !listing.resetToRoot;
    if (!co_await list(listing) || !self) co_return false;
    if (!m_pathHistory.isEmpty()) m_pathHistory.removeLast();
    m_crumbs.removeLast();
    m_currentPath = previous == kRootKey ? std::nullopt : std::optional<QString>(previous);
    emit levelChanged();
    co_return true;
}

QCoro::Task<> NetworkServerBrowserController::climbTimes(int times, bool closeOnFailure) {
    const QPointer<NetworkServerBrowserController> self(this);
    for (int i = 0; i < times; ++i) {
        const bool moved = co_await climb();
        if (!self) co_return;
        if (moved) continue;
        if (closeOnFailure) emit closeRequested();
        co_return;
    }
}

void NetworkServerBrowserController::goBack() {
    if (m_crumbs.size() < 3) {
        emit closeRequested();
        return;
    }
    Async::startDetached(climbTimes(1, true), "server up");
}

void NetworkServerBrowserController::openCrumb(int index) {
    const qsizetype n = m_crumbs.size();
    if (index < 0 || index >= n - 1) return;
    if (index == 0) {
        emit closeRequested();
        return;
    }
    Async::startDetached(climbTimes(int(n - index - 1), false), "server crumb");
}

void NetworkServerBrowserController::reload() {
    Listing listing;
    listing.resetToRoot = !m_currentPath;
    listing.folder = m_currentPath;
    Async::startDetached([](QCoro::Task<bool> run) -> QCoro::Task<> { co_await std::move(run); }(list(listing)), "server level");
}

void NetworkServerBrowserController::toggleMark(int row) {
    if (row < 0 || row >= m_folders.size()) return;
    // Folders compare by path.
    const bool same = m_marked >= 0 && m_marked < m_folders.size() && m_folders.at(m_marked).path == m_folders.at(row).path;
    setMarked(same ? -1 : row);
}

void NetworkServerBrowserController::add() {
    if (m_adding || m_marked < 0 || m_marked >= m_folders.size() || !m_scan) return;
    const FolderItem marked = m_folders.at(m_marked);
    // The share: the marked folder itself at the top level, else the first level entered.
    const QString shareRoot = m_crumbs.size() == 2 ? marked.path : m_crumbs.value(2).folder;
    const QString scanPath = LibraryScanCommands::resolveNetworkScanPath(marked.path, shareRoot, marked.scanPath,
                                                                         m_serverIp, m_serverType);
    if (scanPath.isEmpty()) {
        emit snackRequested(QStringLiteral("folderPathInvalid"), {}, true);
        return;
    }
    if (!m_scan->isPrimaryControlAvailable()) {
        emit snackRequested(QStringLiteral("deviceNotConnectedError"), {}, true);
        return;
    }
    Async::startDetached(runAdd(marked, scanPath), "add network scan folder");
}

QCoro::Task<> NetworkServerBrowserController::runAdd(FolderItem folder, QString scanPath) {
    const QPointer<NetworkServerBrowserController> self(this);
    const QPointer<ScanSourcesServices> scan(m_scan);
    m_adding = true;
    emit addingChanged();
    scan->beginScan(scanPath);
    emit textToastRequested(QStringLiteral("正在添加文件夹"), 1000);
    const Outcome<> accepted = co_await scan->addFolder(scanPath);
    if (scan) {
        if (accepted) scan->confirmScan(scanPath);
        else scan->cancelScan(scanPath);
    }
    if (!self) co_return;
    m_adding = false;
    emit addingChanged();
    if (!accepted) {
        qCInfo(lcLibrary).noquote() << kNetworkBrowseTag + QStringLiteral("add refused: ") + scanPath + QStringLiteral(" ") +
                                           accepted.message();
        const QString message = accepted.message().trimmed();
        if (message.isEmpty()) emit snackRequested(QStringLiteral("addFolderFailed"), {}, true);
        else emit snackRequested({}, {message}, true);
        co_return;
    }
    emit textToastRequested(QStringLiteral("已添加文件夹"), 2000);
    emit added(QVariantMap{{"folderPath", scanPath}, {"folderName", folder.name}});
}

void NetworkServerBrowserController::playFile(int row) {
    const std::optional<FileItem> file = fileAt(row);
    if (!file) return;
    if (file->filesPath.isEmpty()) {
        emit toastRequested(QStringLiteral("fullPathEmptyCannotPlay"));
        return;
    }
    const qsizetype slash = file->filesPath.lastIndexOf(u'/');
    // A path without a folder part plays from the folder shown.
    const QString folder = slash >= 0 ? file->filesPath.left(slash) : m_currentPath.value_or(QString());
    m_playback->play(file->name, file->filesPath, folder, {});
}

void NetworkServerBrowserController::queueFile(int row) {
    const std::optional<FileItem> file = fileAt(row);
    if (!file) return;
    if (file->filesPath.isEmpty()) {
        emit toastRequested(QStringLiteral("fullPathEmptyCannotPlay"));
        return;
    }
    Async::startDetached(runQueue(file->name, file->filesPath), "server file to queue");
}

QCoro::Task<> NetworkServerBrowserController::runQueue(QString name, QString path) {
    const QPointer<NetworkServerBrowserController> self(this);
    const QPointer<StorageBrowseServices> storage(m_storage);
    if (!storage) co_return;
    if (!storage->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"));
        co_return;
    }
    const Outcome<> queued = co_await storage->addToQueue(name, path);
    if (!self) co_return;
    if (queued) emit toastRequested(QStringLiteral("addedToPlaylist"), {name});
    else emit toastRequested(QStringLiteral("addToPlaylistFailed"));
}

bool NetworkServerBrowserController::isHighlighted(const QString& path) const { return m_playback->isHighlighted(path); }
#include "moc_network_server_browser_controller.cpp"
