/*
 * Browses a player's storages and folders and plays files from them. State is kept per storage and
 * path, so a folder already loaded reappears without a new request. Each step updates that state
 * and emits changed, which first rebuilds the list model and then considers the update prompt.
 * Requests are coroutines that take a generation number before waiting and drop their reply if the
 * number has moved on, which is how leaving a folder or disposing the controller voids a load.
 * Once the player's key differs from the first one seen, taps no longer play or select by id.
 */
#include "presentation/screens/discover/ve_link_browser_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/discover/ve_link_browser_source.h"
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <QVariantMap>

namespace {
constexpr auto kVeLinkTag = "[VeLinkBrowser] ";
// The key for folder state and for the file being played: storage "usb1" with path "/Music" gives
// "usb1:/Music", so equal paths on two storages stay apart.
QString veLinkLocation(const QString& storageId, const QString& path) { return storageId + u':' + path; }
}  // namespace

VeLinkBrowserController::VeLinkBrowserController(QObject* parent)
    : QObject(parent),
      m_items(new PagedListModel({"name", "path", "isDirectory", "playable", "playing", "icon"}, this)) {
    // Pages come from the player when the user asks, never because the view scrolled.
    m_items->setViewMayFetch(false);
    // Qt calls these two slots in the order they are connected, so the list is up to date before a
    // prompt is considered.
    connect(this, &VeLinkBrowserController::changed, this, &VeLinkBrowserController::syncItems);
    connect(this, &VeLinkBrowserController::changed, this, &VeLinkBrowserController::maybePromptUpdate);
}

void VeLinkBrowserController::syncItems() {
    // The storage overview uses an empty location. A different location clears the model, while a
    // change within the same folder only reloads it.
    const QString location = m_currentStorage ? locationKey() : QString();
    if (location != m_itemsLocation) {
        m_itemsLocation = location;
        m_items->clear();
    } else {
        m_items->reload();
    }
    // The generation is read after the clear or reload, so the page is applied under the number
    // the model holds at that moment.
    m_items->applyPage(m_items->generation(), 0, itemRows(), false);
}

void VeLinkBrowserController::setSource(VeLinkBrowserSource* source) {
    if (m_source == source) return;
    disconnect(m_deviceConnection);
    m_source = source;
    if (m_source)
        m_deviceConnection = connect(m_source, &VeLinkBrowserSource::deviceStateChanged, this, &VeLinkBrowserController::followDevice);
    // Runs at once instead of waiting for a signal, so the first source's key becomes the one
    // later keys are compared with.
    followDevice();
    emit sourceChanged();
}

void VeLinkBrowserController::followDevice() {
    if (!m_source) return;
    const QString key = m_source->deviceKey();
    // The first key is only remembered. A later, different key sets m_deviceChanged, and returning
    // to the first player does not clear it here.
    if (!m_deviceKey) m_deviceKey = key;
    else if (*m_deviceKey != key && !m_deviceChanged) {
        qCInfo(lcUi).noquote() << kVeLinkTag + QStringLiteral("the current player changed");
        m_deviceChanged = true;
    }
    emit changed();
}

bool VeLinkBrowserController::connected() const { return m_source && m_source->deviceOnline(); }

bool VeLinkBrowserController::updateRequired() const {
    static const QString kUpdate = QStringLiteral("VELINK_UPDATE_REQUIRED");
    if (m_storagesError == kUpdate) return true;
    const DirectoryState* d = currentDirectory();
    return d && d->errorCode == kUpdate;
}

void VeLinkBrowserController::maybePromptUpdate() {
    if (m_updatePromptHandled || m_disposed || m_deviceChanged || !updateRequired() || !connected()) return;
    // Marked before the timer fires, so several changed signals in a row queue one prompt. If the
    // check in the timer then fails, the prompt is not queued again.
    m_updatePromptHandled = true;
    // After the frame that shows the error, and only if nothing changed meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (!m_disposed && !m_deviceChanged && connected()) emit updatePromptDue();
    });
}

QString VeLinkBrowserController::path() const {
    // Each storage keeps its own last path, so selecting it again returns to the folder where the
    // user left it; one not visited yet starts at "/".
    return m_currentStorage ? m_paths.value(m_currentStorage->id, QStringLiteral("/")) : QStringLiteral("/");
}

QString VeLinkBrowserController::locationKey() const { return veLinkLocation(m_currentStorage ? m_currentStorage->id : QString(), path()); }

// Creates an empty state when the location has none. Const callers use currentDirectory, which
// returns null instead and leaves the hash alone.
VeLinkBrowserController::DirectoryState& VeLinkBrowserController::directory() { return m_directories[locationKey()]; }

const VeLinkBrowserController::DirectoryState* VeLinkBrowserController::currentDirectory() const {
    if (!m_currentStorage) return nullptr;
    auto it = m_directories.constFind(locationKey());
    return it == m_directories.cend() ? nullptr : &*it;
}

QCoro::Task<> VeLinkBrowserController::loadStorages() {
    if (!m_source || m_disposed) co_return;
    const quint64 generation = ++m_storagesGeneration;
    m_loadingStorages = true;
    m_storagesError.reset();
    emit changed();
    QPointer<VeLinkBrowserController> self(this);
    const ApiResult<QList<VeLinkStorage>> reply = co_await m_source->storages();
    if (!self || m_disposed || generation != m_storagesGeneration) co_return;
    if (reply.ok()) {
        m_storages = *reply;
        QSet<QString> ids;
        for (const VeLinkStorage& s : m_storages) ids.insert(s.id);
        // Paths and folder states of storages no longer listed are dropped, so they don't come
        // back as stale content if the same id returns later.
        m_paths.removeIf([&](const auto& it) { return !ids.contains(it.key()); });
        m_directories.removeIf([&](const auto& it) { return !ids.contains(it.key().section(u':', 0, 0)); });
        if (m_currentStorage) {
            auto same = std::find_if(m_storages.cbegin(), m_storages.cend(),
                                     [&](const VeLinkStorage& s) { return s.id == m_currentStorage->id; });
            if (same != m_storages.cend()) {
                m_currentStorage = *same;
            } else {
                // The open storage has gone: the new number makes a browse reply still on its way
                // for it be ignored.
                ++m_visibleLoadGeneration;
                m_currentStorage.reset();
            }
        }
    } else {
        m_storagesError = VeLinkBrowserSource::errorCode(reply.error);
        qCWarning(lcUi).noquote() << kVeLinkTag + QStringLiteral("storages failed: ") + *m_storagesError;
    }
    m_loadingStorages = false;
    emit changed();
}

void VeLinkBrowserController::cancelVisibleLoad() {
    ++m_visibleLoadGeneration;
    // The voided reply returns before it would clear this flag. Left set, it would make
    // loadDirectory refuse this folder from then on.
    if (m_currentStorage) directory().loading = false;
}

// The storage is taken by value because the list it came from may be replaced while the coroutine
// waits.
QCoro::Task<> VeLinkBrowserController::select(VeLinkStorage storage) {
    cancelVisibleLoad();
    m_currentStorage = storage;
    // Past the limit, every folder state but the one being opened is dropped at once; the paths
    // stay, so other storages still reopen at their last folder and load it again.
    if (m_directories.size() > kMaxCachedDirectories) {
        const QString keep = locationKey();
        m_directories.removeIf([&](const auto& it) { return it.key() != keep; });
    }
    emit changed();
    if (!directory().loaded) co_await loadDirectory();
}

QCoro::Task<> VeLinkBrowserController::navigate(QString path) {
    if (!m_currentStorage) co_return;
    // Must come before the path changes: it clears the loading flag of the folder at the current
    // path, which is still the one being left.
    cancelVisibleLoad();
    m_paths.insert(m_currentStorage->id, path);
    emit changed();
    if (!directory().loaded) co_await loadDirectory();
}

void VeLinkBrowserController::back() {
    if (!m_currentStorage) return;
    const QString current = path();
    if (current == u"/") {
        overview();
        return;
    }
    // "/a/b/" names the folder "/a/b": its parent is "/a".
    QString folder = current;
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    // "/a/b" has its last slash at 2 and gives "/a"; "/Music" has it at 0 and gives the root.
    const qsizetype slash = folder.lastIndexOf(u'/');
    const QString parent = slash > 0 ? folder.left(slash) : QStringLiteral("/");
    Async::startDetached(navigate(parent), "storage link back");
}

void VeLinkBrowserController::overview() {
    cancelVisibleLoad();
    m_currentStorage.reset();
    emit changed();
}

QCoro::Task<> VeLinkBrowserController::loadDirectory(bool more, bool refresh) {
    if (!m_source || !m_currentStorage) co_return;
    DirectoryState& state = directory();
    // One load per folder at a time, and a request for more ends here when the last reply said
    // there is no further page.
    if (state.loading || (more && !state.hasMore)) co_return;
    const QString storageId = m_currentStorage->id;
    const QString at = path();
    const QString key = veLinkLocation(storageId, at);
    // With page 2 loaded, more asks for page 3; a first load or a refresh starts again at page 1.
    const int page = more ? state.page + 1 : 1;
    const quint64 generation = ++m_visibleLoadGeneration;
    state.loading = true;
    state.loadingMore = more;
    state.errorCode.reset();
    emit changed();

    QPointer<VeLinkBrowserController> self(this);
    const ApiResult<VeLinkDirectory> reply = co_await m_source->browse(storageId, at, page, refresh);
    if (!self || m_disposed || generation != m_visibleLoadGeneration) co_return;
    // Looked up again by key: the hash may have been changed during the wait, which can leave the
    // earlier reference dangling.
    DirectoryState& now = m_directories[key];
    std::optional<QString> failure;
    if (!reply.ok()) failure = VeLinkBrowserSource::errorCode(reply.error);
    else if (reply->storageId != storageId || reply->path != at || reply->page != page)
        failure = QStringLiteral("INVALID_RESPONSE");
    if (failure) {
        // Items and page number stay as they were, so a failed page 3 leaves pages 1 and 2 on show
        // and can be asked for again.
        now.errorCode = failure;
        qCWarning(lcUi).noquote() << kVeLinkTag + QStringLiteral("browse failed: ") + *failure;
    } else {
        if (!more) now.items.clear();
        QSet<QString> seen;
        for (const VeLinkFile& f : now.items) seen.insert(f.path);
        for (const VeLinkFile& f : reply->items) {
            // Pages can overlap if the folder changes between requests. With "/a" and "/b" held, a
            // page of "/b" and "/c" adds only "/c".
            if (seen.contains(f.path)) continue;
            seen.insert(f.path);
            now.items.append(f);
        }
        now.page = page;
        now.hasMore = reply->hasMore;
        now.loaded = true;
        if (refresh) now.scrollOffset = 0;
    }
    now.loading = false;
    emit changed();
}

QCoro::Task<std::optional<QString>> VeLinkBrowserController::play(VeLinkFile file) {
    if (!m_source || !m_currentStorage || file.isDirectory || !file.playable) co_return QStringLiteral("UNSUPPORTED_MEDIA");
    // One play request at a time across all storages; a second tap gets this code, which
    // playErrorKey maps to the preparing text.
    if (m_playingKey) co_return QStringLiteral("BUSY");
    const QString storageId = m_currentStorage->id;
    m_playingKey = veLinkLocation(storageId, file.path);
    emit changed();
    QPointer<VeLinkBrowserController> self(this);
    const ApiDone done = co_await m_source->play(storageId, file.path);
    if (!self) co_return std::nullopt;
    // Cleared on success and failure alike, before the result is looked at, or each later play
    // would be answered as busy. An empty result means success.
    m_playingKey.reset();
    if (!m_disposed) emit changed();
    if (done.ok()) co_return std::nullopt;
    co_return VeLinkBrowserSource::errorCode(done.error);
}

void VeLinkBrowserController::dispose() {
    m_disposed = true;
    // Requests under way are not cancelled; the new numbers and the flag make their replies go
    // unused.
    ++m_storagesGeneration;
    ++m_visibleLoadGeneration;
}

// ---- QML ----------------------------------------------------------------------

QString VeLinkBrowserController::currentStorageName() const {
    if (!m_currentStorage) return {};
    const QStringList names = displayNames(m_storages);
    for (qsizetype i = 0; i < m_storages.size(); ++i)
        if (m_storages.at(i).id == m_currentStorage->id) return names.at(i);
    return m_currentStorage->name;
}

QString VeLinkBrowserController::loadErrorKey(const QString& code) {
    if (code == u"VELINK_UPDATE_REQUIRED") return QStringLiteral("velinkUpdateRequired");
    if (code == u"STORAGE_UNAVAILABLE" || code == u"STORAGE_NOT_FOUND") return QStringLiteral("velinkStorageUnavailable");
    return QStringLiteral("velinkLoadFailed");
}

QString VeLinkBrowserController::playErrorKey(const QString& code) {
    static const QHash<QString, QString> keys{
        {"VELINK_UPDATE_REQUIRED", "velinkUpdateRequired"}, {"AUTH_REQUIRED", "velinkAuthRequired"},
        {"STORAGE_UNAVAILABLE", "velinkStorageUnavailable"}, {"STORAGE_NOT_FOUND", "velinkStorageUnavailable"},
        {"ACCESS_LIMITED", "velinkAccessLimited"},           {"PLAYER_UNAVAILABLE", "velinkPlayerUnavailable"},
        {"PLAY_TIMEOUT", "velinkPlayTimeout"},               {"BUSY", "velinkPreparing"},
    };
    // Codes without an entry, such as UNSUPPORTED_MEDIA, get the general retry text.
    return keys.value(code, QStringLiteral("playFailedRetry"));
}

QStringList VeLinkBrowserController::displayNames(const QList<VeLinkStorage>& storages) {
    QHash<QString, int> total, seen;
    for (const VeLinkStorage& s : storages) ++total[s.name];
    QStringList out;
    for (const VeLinkStorage& s : storages) {
        const int position = ++seen[s.name];
        // Only repeated names are numbered, in list order: USB, NAS, USB becomes USB 1, NAS, USB
        // 2.
        out.append(total.value(s.name) > 1 ? s.name + u' ' + QString::number(position) : s.name);
    }
    return out;
}

QString VeLinkBrowserController::fileIcon(const VeLinkFile& file) {
    if (file.isDirectory) return QStringLiteral("icon_folder.svg");
    // Playability wins over the extension. For the rest, "cover.JPG" is matched as "jpg", and a
    // name without a dot gets the unknown icon.
    if (file.playable) return QStringLiteral("icon_music_library_song.svg");
    static const QSet<QString> pictures{"jpg", "jpeg", "png", "gif", "bmp", "webp"};
    static const QSet<QString> texts{"txt", "lrc", "log", "md", "json", "xml"};
    const qsizetype dot = file.name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : file.name.mid(dot + 1).toLower();
    if (pictures.contains(extension)) return QStringLiteral("icon_file_photo.svg");
    if (texts.contains(extension)) return QStringLiteral("icon_file_text.svg");
    return QStringLiteral("icon_file_unknown.svg");
}

QVariantList VeLinkBrowserController::storagesForQml() const {
    QVariantList out;
    const QStringList names = displayNames(m_storages);
    for (qsizetype i = 0; i < m_storages.size(); ++i) {
        const VeLinkStorage& s = m_storages.at(i);
        out.append(QVariantMap{{"id", s.id}, {"name", names.at(i)}, {"kind", s.kind}, {"available", s.available},
                               {"selected", m_currentStorage && m_currentStorage->id == s.id}});
    }
    return out;
}

QList<QVariantMap> VeLinkBrowserController::itemRows() const {
    QList<QVariantMap> out;
    const DirectoryState* d = currentDirectory();
    if (!d) return out;
    const QString storageId = m_currentStorage->id;
    // Rows keep the order of the folder's items, because playItem uses the row index directly in
    // that list.
    for (const VeLinkFile& f : d->items)
        out.append(QVariantMap{{"name", f.name},
                               {"path", f.path},
                               {"isDirectory", f.isDirectory},
                               {"playable", f.playable && !f.isDirectory},
                               {"playing", m_playingKey == veLinkLocation(storageId, f.path)},
                               {"icon", fileIcon(f)}});
    return out;
}

void VeLinkBrowserController::startLoadingStorages() { Async::startDetached(loadStorages(), "storage link storages"); }

void VeLinkBrowserController::selectStorage(int index) {
    if (index < 0 || index >= m_storages.size()) return;
    Async::startDetached(select(m_storages.at(index)), "storage link select");
}

void VeLinkBrowserController::openFolder(const QString& folder) { Async::startDetached(navigate(folder), "storage link open"); }
void VeLinkBrowserController::refreshDirectory() { Async::startDetached(loadDirectory(false, true), "storage link refresh"); }
void VeLinkBrowserController::loadMore() { Async::startDetached(loadDirectory(true, false), "storage link more"); }

void VeLinkBrowserController::retryDirectory() {
    if (!m_currentStorage) return;
    // The flag still tells which kind of load ran last: after a failed page 3 that page is asked
    // for again, after a failed first page the folder is refreshed from page 1.
    const bool more = directory().loadingMore;
    Async::startDetached(loadDirectory(more, !more), "storage link retry");
}

void VeLinkBrowserController::playItem(int index) {
    // Another player, or none that answers: a tap plays nothing.
    if (m_deviceChanged || !connected()) return;
    const DirectoryState* d = currentDirectory();
    if (!d || index < 0 || index >= d->items.size()) return;
    const VeLinkFile file = d->items.at(index);
    QPointer<VeLinkBrowserController> self(this);
    // The lambda captures nothing and gets its values as parameters: these are copied into the
    // coroutine, while captures would go with the temporary lambda at its first wait.
    Async::startDetached(
        [](QPointer<VeLinkBrowserController> self, VeLinkBrowserController* c, VeLinkFile file) -> QCoro::Task<> {
            const std::optional<QString> error = co_await c->play(file);
            if (self && error && !c->m_disposed) emit c->playFailed(*error);
        }(self, this, file),
        "storage link play");
}

void VeLinkBrowserController::setScrollOffset(double offset) {
    // Kept with the folder's state and without emitting changed, so scrolling does not rebuild the
    // list.
    if (m_currentStorage) directory().scrollOffset = offset;
}

double VeLinkBrowserController::scrollOffset() { return m_currentStorage ? directory().scrollOffset : 0; }

void VeLinkBrowserController::selectStorageById(const QString& id) {
    if (m_deviceChanged) return;
    for (qsizetype i = 0; i < m_storages.size(); ++i)
        if (m_storages.at(i).id == id) return selectStorage(int(i));
}

QVariantList VeLinkBrowserController::breadcrumbs() const {
    if (!m_currentStorage) return {};
    QVariantList out{QVariantMap{{"label", currentStorageName()}, {"path", QStringLiteral("/")}}};
    QString trail;
    // For "/a/b" the trail gives "/a" and then "/a/b", after the storage itself at "/". Skipping
    // empty parts keeps a trailing slash from adding a nameless crumb.
    for (const QString& segment : path().split(u'/', Qt::SkipEmptyParts)) {
        trail += u'/' + segment;
        out.append(QVariantMap{{"label", segment}, {"path", trail}});
    }
    return out;
}
#include "moc_ve_link_browser_controller.cpp"
