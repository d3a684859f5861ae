#include "presentation/screens/library/scan_folder_picker_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/library/storage_display_name_utils.h"
#include <exception>

ScanFolderPickerController::ScanFolderPickerController(QObject* parent)
    : QObject(parent), m_model(new PagedListModel({"name", "path", "folder", "internal"}, this)) {
    m_model->setPageSize(kPageSize);
    connect(m_model, &PagedListModel::pageRequested, this, &ScanFolderPickerController::onPageRequested);
}

// A listing still out finds its generation gone.
ScanFolderPickerController::~ScanFolderPickerController() { ++m_loadGeneration; }

void ScanFolderPickerController::setStorage(StorageBrowseServices* storage) {
    if (m_storage == storage) return;
    m_storage = storage;
    emit servicesChanged();
}

void ScanFolderPickerController::setScan(ScanSourcesServices* scan) {
    if (m_scan == scan) return;
    m_scan = scan;
    emit servicesChanged();
}

QList<ScanFolderModel> ScanFolderPickerController::withAddedFolder(QList<ScanFolderModel> cached, const QString& name,
                                                                   const QString& path, const QString& status) {
    ScanFolderModel added;
    added.folderName = name.trimmed().isEmpty() ? path : name.trimmed();
    added.folderPath = path;
    added.folderScanStatus = status;
    for (ScanFolderModel& folder : cached) {
        if (folder.folderPath != path) continue;
        added.songCount = folder.songCount;
        folder = added;
        return cached;
    }
    cached.append(added);
    return cached;
}

QList<QVariantMap> ScanFolderPickerController::rowsOf(const FolderListResponse& listing) {
    QList<QVariantMap> rows;
    rows.reserve(listing.folders.size() + listing.files.size());
    for (const FolderItem& folder : listing.folders)
        rows.append({{"name", folder.name},
                     {"path", folder.path},
                     {"folder", true},
                     {"internal", StorageDisplayNameUtils::isInternalSharedStorage(folder.name, folder.path)}});
    for (const FileItem& file : listing.files)
        rows.append({{"name", file.name}, {"path", QString()}, {"folder", false}, {"internal", false}});
    return rows;
}

QVariantList ScanFolderPickerController::crumbs() const {
    QVariantList out;
    for (const Crumb& crumb : m_crumbs) out.append(QVariantMap{{"name", crumb.name}, {"path", crumb.path}});
    return out;
}

void ScanFolderPickerController::setState(bool loading, const QString& error) {
    if (m_loading == loading && m_errorText == error) return;
    m_loading = loading;
    m_errorText = error;
    emit stateChanged();
}

void ScanFolderPickerController::setMarked(int row) {
    if (m_marked == row) return;
    m_marked = row;
    emit markedChanged();
}

// A level of thousands of files reaches the view a page at a time.
void ScanFolderPickerController::showRows(QList<QVariantMap> rows) {
    m_rows = std::move(rows);
    m_model->clear();
    m_model->reload();
}

void ScanFolderPickerController::onPageRequested(int offset, int limit, quint64 generation) {
    const QList<QVariantMap> page = m_rows.mid(offset, limit);
    m_model->applyPage(generation, offset, page, offset + page.size() < m_rows.size());
}

void ScanFolderPickerController::start() { Async::startDetached(load({}, m_crumbs.size(), std::nullopt), "picker storages"); }

QCoro::Task<> ScanFolderPickerController::load(QString folder, qsizetype keep, std::optional<Crumb> enter) {
    const QPointer<ScanFolderPickerController> self(this);
    const QPointer<StorageBrowseServices> storage(m_storage);
    if (!storage) co_return;
    const quint64 generation = ++m_loadGeneration;
    setMarked(-1);
    setState(true, {});
    const bool storages = folder.isEmpty();
    const ApiResult<FolderListResponse> reply =
        co_await storage->folderList(storages ? QStringLiteral("local") : QStringLiteral("local_twe"), folder);
    if (!self || generation != m_loadGeneration) co_return;
    if (!reply.ok() || !reply->isSuccess) {
        // A level that could not be listed is not entered: the crumbs stay as they were.
        showRows({});
        setState(false, reply.ok() ? reply->message : QStringLiteral("加载本地文件夹列表失败: ") + reply.error.message);
        co_return;
    }
    showRows(rowsOf(*reply));
    m_crumbs = m_crumbs.mid(0, keep);
    if (enter) m_crumbs.append(*enter);
    emit crumbsChanged();
    setState(false, {});
}

void ScanFolderPickerController::openRow(int row) {
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).value("folder").toBool()) return;
    const QVariantMap& entry = m_rows.at(row);
    QString name = entry.value("name").toString();
    if (entry.value("internal").toBool()) name = QStringLiteral("internalSharedStorage");
    if (name.isEmpty()) name = QStringLiteral("未知");
    const QString path = entry.value("path").toString();
    Async::startDetached(load(path, m_crumbs.size(), Crumb{name, path}), "picker folder");
}

void ScanFolderPickerController::toggleMark(int row) {
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).value("folder").toBool()) return;
    setMarked(m_marked == row ? -1 : row);
}

bool ScanFolderPickerController::goBack() {
    if (m_crumbs.size() < 3) return false;
    const QString parent = m_crumbs.size() > 3 ? m_crumbs.at(m_crumbs.size() - 2).path : QString();
    Async::startDetached(load(parent, m_crumbs.size() - 1, std::nullopt), "picker up");
    return true;
}

bool ScanFolderPickerController::openCrumb(int index) {
    if (index <= 0) return false;
    if (index >= m_crumbs.size() - 1) return true;
    const QString path = index > 1 ? m_crumbs.at(index).path : QString();
    Async::startDetached(load(path, index + 1, std::nullopt), "picker crumb");
    return true;
}

void ScanFolderPickerController::retry() {
    const QString path = m_crumbs.size() > 2 ? m_crumbs.last().path : QString();
    Async::startDetached(load(path, m_crumbs.size(), std::nullopt), "picker retry");
}

void ScanFolderPickerController::add() {
    if (m_adding || m_marked < 0 || m_marked >= m_rows.size() || !m_scan) return;
    const QVariantMap& entry = m_rows.at(m_marked);
    const QString path = entry.value("path").toString().trimmed();
    if (path.isEmpty()) {
        emit snackRequested(QStringLiteral("folderPathInvalid"), {});
        return;
    }
    if (!m_scan->isPrimaryControlAvailable()) {
        emit snackRequested(QStringLiteral("deviceNotConnectedError"), {});
        return;
    }
    Async::startDetached(runAdd(entry.value("name").toString(), path), "add scan folder");
}

QCoro::Task<> ScanFolderPickerController::runAdd(QString name, QString path) {
    const QPointer<ScanFolderPickerController> self(this);
    const QPointer<ScanSourcesServices> scan(m_scan);
    const QPointer<StorageBrowseServices> storage(m_storage);
    m_adding = true;
    emit addingChanged();
    const auto done = [&] {
        if (!self) return;
        m_adding = false;
        emit addingChanged();
    };
    scan->beginScan(path);
    emit toastRequested(QStringLiteral("正在添加文件夹"), 1000);
    try {
        const Outcome<> accepted = co_await scan->addFolder(path);
        if (!scan) co_return;
        if (!accepted) {
            scan->cancelScan(path);
            qCInfo(lcLibrary).noquote() << "[ScanFolderPicker] add refused:" << path << accepted.message();
            if (self) emit snackRequested(QStringLiteral("addFolderFailed"), {});
            co_return done();
        }
        scan->confirmScan(path);
        // The tab's copy of its list, under the serial of the player that took the folder.
        const QString serial = storage ? storage->currentDeviceSn() : QString();
        scan->saveFolders(serial, withAddedFolder(scan->cachedFolders(serial), name, path,
                                                  self ? m_scanningText : QStringLiteral("扫描中")));
        if (!self) co_return;
        emit toastRequested(QStringLiteral("已添加文件夹"), 2000);
        done();
        emit added(QVariantMap{{"folderPath", path}, {"folderName", name}});
    } catch (const std::exception& error) {
        if (scan) scan->cancelScan(path);
        if (!self) co_return;
        emit snackRequested(QStringLiteral("addFolderException"), QString::fromUtf8(error.what()));
        done();
    }
}
#include "moc_scan_folder_picker_controller.cpp"
