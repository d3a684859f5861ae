#pragma once
#include "app_export.h"
#include "data/models/library/file_favorite_node.h"
#include <QAbstractListModel>
#include <optional>
#include <qqmlregistration.h>

// The entries of a favourite folder: all folders, then all files, each in the
// order loaded. A further page inserts its folders after the folders and its
// files at the end, so the rows above stay where they are.
class APP_EXPORT FileFavoriteEntryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the favourite browser")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, NodeRefRole, DisplayPathRole, FolderRole, KindRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<FileFavoriteNode>& folders() const { return m_folders; }
    const QList<FileFavoriteNode>& files() const { return m_files; }
    bool isFolder(int row) const { return row >= 0 && row < m_folders.size(); }
    // The node of `row`; none outside the list.
    std::optional<FileFavoriteNode> nodeAt(int row) const;
    void replace(QList<FileFavoriteNode> folders, QList<FileFavoriteNode> files);
    // Appends the nodes that are new to the list.
    void appendUnique(const QList<FileFavoriteNode>& folders, const QList<FileFavoriteNode>& files);

signals:
    void countChanged();

private:
    QList<FileFavoriteNode> m_folders;
    QList<FileFavoriteNode> m_files;
};
