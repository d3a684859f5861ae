/*
 * Presents two separate lists, folders and files, to the view as one run of rows. With F folders,
 * rows 0 to F - 1 are folders and row r from F on is file r - F; rowCount, nodeAt and isFolder all
 * rest on this. replace swaps the whole content, while appendUnique inserts rows and so keeps the
 * view's position.
 */
#include "presentation/screens/storage/file_favorite_entry_model.h"
#include "domain/library/file_favorite_rules.h"
#include "presentation/screens/storage/storage_rows.h"

int FileFavoriteEntryModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is an entry, and entries have no children.
    return parent.isValid() ? 0 : int(m_folders.size() + m_files.size());
}

std::optional<FileFavoriteNode> FileFavoriteEntryModel::nodeAt(int row) const {
    if (row < 0 || row >= rowCount()) return std::nullopt;
    // With 3 folders, row 4 is file 1.
    return isFolder(row) ? m_folders.at(row) : m_files.at(row - m_folders.size());
}

QVariant FileFavoriteEntryModel::data(const QModelIndex& index, int role) const {
    const std::optional<FileFavoriteNode> node = index.isValid() ? nodeAt(index.row()) : std::nullopt;
    if (!node) return {};
    switch (role) {
    case NameRole: return node->name;
    case NodeRefRole: return node->nodeRef;
    case DisplayPathRole: return node->displayPath;
    case FolderRole: return isFolder(index.row());
    case KindRole: return StorageRows::iconName(node->name, isFolder(index.row()));
    default: return {};
    }
}

// A new role needs its name here and its case in data; QML finds it by this name.
QHash<int, QByteArray> FileFavoriteEntryModel::roleNames() const {
    return {{NameRole, "name"}, {NodeRefRole, "nodeRef"}, {DisplayPathRole, "displayPath"}, {FolderRole, "folder"},
            {KindRole, "kind"}};
}

void FileFavoriteEntryModel::replace(QList<FileFavoriteNode> folders, QList<FileFavoriteNode> files) {
    beginResetModel();
    m_folders = std::move(folders);
    m_files = std::move(files);
    endResetModel();
    // Sent even if the number of rows is the same as before.
    emit countChanged();
}

void FileFavoriteEntryModel::appendUnique(const QList<FileFavoriteNode>& folders, const QList<FileFavoriteNode>& files) {
    // The inserts below announce new rows at the end of each group, which relies on the merged
    // lists keeping the present nodes first and in order.
    const QList<FileFavoriteNode> allFolders = FileFavoriteRules::appendUnique(m_folders, folders);
    const QList<FileFavoriteNode> allFiles = FileFavoriteRules::appendUnique(m_files, files);
    const int newFolders = int(allFolders.size() - m_folders.size());
    const int newFiles = int(allFiles.size() - m_files.size());
    // Skipped when nothing is new, since an insert may not end before it begins.
    if (newFolders > 0) {
        const int at = int(m_folders.size());
        beginInsertRows({}, at, at + newFolders - 1);
        m_folders = allFolders;
        endInsertRows();
    }
    if (newFiles > 0) {
        // Counted after the folders went in: 2 folders and 3 files plus 1 folder and 2 files
        // insert row 2, then rows 6 to 7.
        const int at = rowCount();
        beginInsertRows({}, at, at + newFiles - 1);
        m_files = allFiles;
        endInsertRows();
    }
    if (newFolders > 0 || newFiles > 0) emit countChanged();
}
#include "moc_file_favorite_entry_model.cpp"
