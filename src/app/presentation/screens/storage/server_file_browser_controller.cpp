/*
 * Browses a network server through the player, keeping the level shown in the m_current fields and
 * the levels above it in m_stack. Every listing goes through loadLevel(), which fills the rows but
 * leaves the level alone; the callers change the level only after it returns true, so a failed
 * move keeps the old place. Going up first asks for the target by its path in moveDirect(), and
 * falls back to moveBackRelative(), which steps up with a go-back request. start() comes first and
 * shows the server's root; m_loadGeneration drops replies that a later listing has overtaken.
 */
#include "presentation/screens/storage/server_file_browser_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/async/off_thread.h"
#include "core/log/log_categories.h"
#include "domain/library/server_file_menu_policy.h"
#include "presentation/screens/storage/storage_rows.h"

namespace {
const QString kServerBrowseTag = QStringLiteral("[ServerFileBrowser] ");
const QString kGoBack = QStringLiteral("go_back");

// Each row gets a "playable" flag besides the "audio" one that tapFile() reads. File paths are
// taken as the reply gives them, so they may be empty, which playRow() checks for.
QList<QVariantMap> serverRows(const FolderListResponse& reply) {
    QList<QVariantMap> rows;
    rows.reserve(reply.folders.size() + reply.files.size());
    for (const FolderItem& folder : reply.folders) {
        rows.append(StorageRows::folderRow(folder));
        rows.last().insert("playable", false);
    }
    for (const FileItem& file : reply.files) {
        rows.append(StorageRows::fileRow(file.name, file.filesPath));
        rows.last().insert("playable", ServerFileMenuPolicy::isPlayableAudioFile(file));
    }
    return rows;
}

// "/mnt/nfs/Music/" gives "Music", since empty parts are skipped. A value of slashes alone has no
// parts and is returned unchanged.
QString serverLastSegment(const QString& value) {
    const QStringList parts = value.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? value : parts.last();
}

bool isServerMountPath(const QString& path) {
    return path.startsWith(QLatin1String("/mnt/nfs/")) || path.startsWith(QLatin1String("/mnt/smb/"));
}
}  // namespace

ServerFileBrowserController::ServerFileBrowserController(QObject* parent) : ServerFileBrowserController(AppClock::forPages(), parent) {}

ServerFileBrowserController::ServerFileBrowserController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock),
      m_pages(new StorageRowPages({"name", "path", "folder", "scanned", "kind", "audio", "playable"}, kPageSize, this)),
      m_playback(new StorageFilePlayback(clock, this)) {
    connect(m_playback, &StorageFilePlayback::toastRequested, this, &ServerFileBrowserController::toastRequested);
    connect(m_playback, &StorageFilePlayback::highlightChanged, this, &ServerFileBrowserController::highlightChanged);
}

// Whatever listing is still out finds its generation gone.
ServerFileBrowserController::~ServerFileBrowserController() { ++m_loadGeneration; }

void ServerFileBrowserController::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    m_services = services;
    m_playback->setServices(services);
    emit servicesChanged();
}

// An empty display name falls through to the last part of the folder, so "a/b" shows as "b". The
// server's name is used only at the root.
QString ServerFileBrowserController::title() const {
    if (!m_currentFolder) return m_serverName;
    if (m_currentDisplayName && !m_currentDisplayName->isEmpty()) return *m_currentDisplayName;
    return serverLastSegment(*m_currentFolder);
}

ServerFileBrowserController::Location ServerFileBrowserController::shownLocation() const {
    if (!m_currentFolder) return {m_serverName, std::nullopt, std::nullopt};
    return {m_currentDisplayName.value_or(serverLastSegment(*m_currentFolder)), m_currentFolder, m_currentPath};
}

// The root is put in by hand and skipped in the stack, where enterFolder() also stores it, so it
// appears once. With the root and Music in the stack and Jazz shown, the result is server, Music,
// Jazz.
QList<ServerFileBrowserController::Location> ServerFileBrowserController::crumbLocations() const {
    QList<Location> out{{m_serverName, std::nullopt, std::nullopt}};
    for (const Location& level : m_stack)
        if (!level.isRoot()) out.append(level);
    if (m_currentFolder) out.append({title(), m_currentFolder, m_currentPath});
    return out;
}

// Adds a nameless first crumb that closes the page, so a crumb's index is one higher than its
// place in crumbLocations().
QVariantList ServerFileBrowserController::crumbs() const {
    QVariantList out{QVariantMap{{"name", QString()}, {"root", true}}};
    for (const Location& level : crumbLocations()) out.append(QVariantMap{{"name", level.name}, {"root", false}});
    return out;
}

void ServerFileBrowserController::setState(bool loading, const QString& errorKey) {
    if (m_loading == loading && m_errorKey == errorKey) return;
    m_loading = loading;
    m_errorKey = errorKey;
    emit stateChanged();
}

void ServerFileBrowserController::start() {
    // The folder is cleared before reload(), because loadLevel() falls back to the current folder
    // when its request names none.
    m_currentFolder.reset();
    m_currentPath.reset();
    m_currentDisplayName = m_serverName;
    emit levelChanged();
    reload();
}

void ServerFileBrowserController::reload() {
    Async::startDetached([](QCoro::Task<bool> load) -> QCoro::Task<> { co_await std::move(load); }(loadLevel({})),
                         "server folder");
}

QCoro::Task<bool> ServerFileBrowserController::loadLevel(Load load) {
    const QPointer<ServerFileBrowserController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return false;
    // Going back or to the root names no folder. Otherwise the requested folder wins, and without
    // one the current folder is listed again, which is how reload() works.
    const std::optional<QString> folder =
        load.goBack || load.resetToRoot ? std::nullopt : (load.folder ? load.folder : m_currentFolder);
    const bool hasFolder = folder && !folder->isEmpty();
    // The server is named only when no folder is. For "Music" both fields stay empty; at the root
    // the address is sent if there is one, else the name; a step back sends "go_back" in the name
    // field and no address.
    const QString serverIp = !hasFolder && !load.goBack ? m_serverIp : QString();
    const QString serverName = load.goBack ? kGoBack : (!hasFolder && m_serverIp.isEmpty() ? m_serverName : QString());
    const quint64 generation = ++m_loadGeneration;
    setState(true, {});
    const ApiResult<FolderListResponse> reply = co_await services->serverFolderList(
        m_serverType, load.goBack ? QString() : folder.value_or(QString()), serverIp, serverName);
    // A listing started later decides what the page shows.
    if (!self || generation != m_loadGeneration) co_return false;
    if (!reply.ok() || !reply->isSuccess) {
        qCWarning(lcUi).noquote() << kServerBrowseTag + QStringLiteral("获取服务器文件夹内容失败: code=") +
                                         (reply.ok() ? reply->errorCode : QString()) + QStringLiteral(", message=") +
                                         (reply.ok() ? reply->message : reply.error.message);
        // The page gets a fixed text key, while the player's own code and message go to the log.
        // The rows of the level shown stay as they are.
        setState(false, QStringLiteral("getFolderContentsFailed"));
        co_return false;
    }
    // For a move upwards an empty reply counts as a wrong answer, as the level held at least the
    // folder just left. The rows stay and no error is set, so the caller can try another way.
    if (load.emptyIsFailure && reply->isEmpty()) {
        setState(false, {});
        co_return false;
    }
    const auto build = [listing = *reply] { return serverRows(listing); };
    QList<QVariantMap> rows = reply->folders.size() + reply->files.size() > kRowsBuiltOnWorker
                                  ? co_await Async::offThread(build)
                                  : build();
    // Checked again, because building on the worker is a second wait in which another listing may
    // have started.
    if (!self || generation != m_loadGeneration) co_return false;
    m_pages->show(std::move(rows));
    setState(false, {});
    co_return true;
}

void ServerFileBrowserController::openFolder(int row) {
    // A tap during a load is ignored, so the level cannot change between the tap and the row it
    // meant.
    if (m_loading || row < 0 || row >= m_pages->rows().size()) return;
    const QVariantMap& entry = m_pages->rows().at(row);
    const QString name = entry.value("name").toString();
    const QString path = entry.value("path").toString();
    // A folder is normally requested by name, with its path as the substitute when the name is
    // empty. Once mounted paths are in use the full path is sent: "Jazz" at "/mnt/smb/nas/Jazz" is
    // then requested by that path.
    QString request = name.isEmpty() ? path : name;
    const QString resolved = path.isEmpty() ? request : path;
    if (m_useMountedPaths && !resolved.isEmpty()) request = resolved;
    Async::startDetached(enterFolder(request, resolved, name), "server folder");
}

QCoro::Task<> ServerFileBrowserController::enterFolder(QString request, QString resolved, QString name) {
    const QPointer<ServerFileBrowserController> self(this);
    // The level is noted before the wait and becomes the stack entry to return to.
    const Location shown = shownLocation();
    const bool loaded = co_await loadLevel({request});
    // A folder that could not be listed is not entered.
    if (!self || !loaded) co_return;
    m_stack.append(shown);
    m_currentFolder = request;
    m_currentPath = resolved;
    m_currentDisplayName = name;
    emit levelChanged();
}

// The parameters are taken by value, because callers pass entries of m_stack, which is replaced
// before the target is last read. `keep` becomes the new stack only if the listing succeeds.
QCoro::Task<bool> ServerFileBrowserController::moveDirect(Location target, QList<Location> keep, bool emptyIsFailure) {
    const QPointer<ServerFileBrowserController> self(this);
    std::optional<QString> direct;
    // The path is preferred to the folder, which may be a bare name. A target that is not the root
    // and has neither cannot be asked for directly, so the move fails without a request.
    if (target.path && !target.path->trimmed().isEmpty()) direct = target.path;
    else if (target.folder && !target.folder->trimmed().isEmpty()) direct = target.folder;
    const bool root = target.isRoot();
    if (!root && !direct) co_return false;
    Load load;
    load.resetToRoot = root;
    load.folder = root ? std::nullopt : direct;
    load.emptyIsFailure = emptyIsFailure;
    // The wait comes before the test of `self`, so nothing of the controller is touched if it was
    // deleted meanwhile.
    if (!co_await loadLevel(load) || !self) co_return false;
    m_stack = std::move(keep);
    if (root) {
        m_currentFolder.reset();
        m_currentPath.reset();
        m_currentDisplayName.reset();
    } else {
        m_currentFolder = direct;
        m_currentPath = direct;
        m_currentDisplayName = target.name;
        // From here on openFolder() sends full paths too, in keeping with the mounted path that
        // has just been listed.
        if (isServerMountPath(*direct)) m_useMountedPaths = true;
    }
    emit levelChanged();
    co_return true;
}

// Moves up one level. A root on top of the stack is listed directly; for other levels the request
// carries no folder, only the go-back word.
QCoro::Task<bool> ServerFileBrowserController::moveBackRelative() {
    const QPointer<ServerFileBrowserController> self(this);
    if (m_stack.isEmpty()) co_return false;
    const Location top = m_stack.last();
    Load load;
    load.resetToRoot = top.isRoot();
    load.goBack = !top.isRoot();
    // The stack is tested again, as it may have been emptied during the wait, and removeLast()
    // needs an entry.
    if (!co_await loadLevel(load) || !self || m_stack.isEmpty()) co_return false;
    m_stack.removeLast();
    m_currentFolder = top.folder;
    m_currentPath = top.path;
    m_currentDisplayName = top.isRoot() ? std::nullopt : std::optional<QString>(top.name);
    emit levelChanged();
    co_return true;
}

QCoro::Task<bool> ServerFileBrowserController::moveBack() {
    const QPointer<ServerFileBrowserController> self(this);
    if (m_stack.isEmpty()) co_return false;
    // The stack without its last entry is what remains once that entry is the level shown. An
    // empty listing is refused here, which leads on to the relative step below.
    if (co_await moveDirect(m_stack.last(), m_stack.mid(0, m_stack.size() - 1), true)) co_return true;
    if (!self) co_return false;
    co_return co_await moveBackRelative();
}

void ServerFileBrowserController::goBack() {
    if (m_stack.isEmpty()) {
        emit closeRequested();
        return;
    }
    Async::startDetached(backOrClose(), "server back");
}

QCoro::Task<> ServerFileBrowserController::backOrClose() {
    const QPointer<ServerFileBrowserController> self(this);
    const bool moved = co_await moveBack();
    // The page closes when both ways up have failed, so the back arrow does not leave the user
    // stuck on a level.
    if (self && !moved) emit closeRequested();
}

void ServerFileBrowserController::openCrumb(int index) {
    if (index == 0) {
        emit closeRequested();
        return;
    }
    const qsizetype levels = crumbLocations().size();
    // Crumbs run from 0 to `levels`, and the last one is the level shown, so it is ignored along
    // with indexes out of range.
    if (index < 1 || index >= levels) return;
    Async::startDetached(returnToCrumb(index), "server crumb");
}

QCoro::Task<> ServerFileBrowserController::returnToCrumb(int index) {
    const QPointer<ServerFileBrowserController> self(this);
    // The levels are copied before the move, so the count of steps still holds when the direct way
    // fails.
    const QList<Location> levels = crumbLocations();
    const qsizetype n = levels.size();
    // Location 1 of the crumbs is the root: the levels above the target stay the stack.
    if (co_await moveDirect(levels.at(index - 1), levels.mid(0, index - 1), true)) co_return;
    // With 4 levels and crumb 2, the target is two levels up and two relative steps are made. The
    // first step that fails ends the walk at the level reached so far.
    for (qsizetype step = 0; step < n - index && self; ++step)
        if (!co_await moveBackRelative()) co_return;
}

void ServerFileBrowserController::tapFile(int row) {
    if (row < 0 || row >= m_pages->rows().size()) return;
    const QVariantMap entry = m_pages->rows().at(row);
    if (!entry.value("audio").toBool()) {
        emit toastRequested(QStringLiteral("unsupportedFileType"));
        return;
    }
    playRow(entry, {});
}

void ServerFileBrowserController::playRow(const QVariantMap& row, const QString& expectedSn) {
    const QString path = row.value("path").toString();
    if (path.isEmpty()) {
        emit toastRequested(QStringLiteral("fullPathEmptyCannotPlay"));
        return;
    }
    // "/mnt/nfs/Music/a.flac" plays with "/mnt/nfs/Music" as its folder.
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path without a folder part plays from the folder shown.
    const QString folder = slash >= 0 ? path.left(slash) : m_currentPath.value_or(m_currentFolder.value_or(QString()));
    m_playback->play(row.value("name").toString(), path, folder, expectedSn);
}

void ServerFileBrowserController::menuOpened() { m_playback->menuOpened(); }

void ServerFileBrowserController::menuPlay(int row) {
    // The row is tested before the player, so an index that is out of range ends the call without
    // asking the playback.
    if (row < 0 || row >= m_pages->rows().size() ||
        !m_playback->canRunMenuPlayback(QStringLiteral("deviceNotConnectedPleaseTryAgain")))
        return;
    playRow(m_pages->rows().at(row), m_playback->menuDeviceSn());
}

void ServerFileBrowserController::menuPlayNext(int row) {
    if (row < 0 || row >= m_pages->rows().size() ||
        !m_playback->canRunMenuPlayback(QStringLiteral("deviceNotConnectedPleaseTryAgain")))
        return;
    const QVariantMap& entry = m_pages->rows().at(row);
    m_playback->playNext(entry.value("name").toString(), entry.value("path").toString(), m_playback->menuDeviceSn());
}

bool ServerFileBrowserController::isHighlighted(const QString& path) const { return m_playback->isHighlighted(path); }

QString ServerFileBrowserController::formatOf(const QString& name) { return ServerFileMenuPolicy::extensionOf(name).toUpper(); }
#include "moc_server_file_browser_controller.cpp"
