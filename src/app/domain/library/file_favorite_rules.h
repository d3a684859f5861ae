#pragma once
#include "app_export.h"
#include "data/models/library/file_favorite.h"
#include "data/models/library/file_favorite_node.h"
#include <QList>
#include <QString>

// What the file-favourite pages decide from the player's records: a
// favourite's source badge, a node's identity across overlapping pages, and a
// row's icon by its name.
class APP_EXPORT FileFavoriteRules {
public:
    // The catalogue key of a known source ("LOCAL", "DISK", "USB", "BAIDU",
    // "WEBDAV", any case, trimmed); empty for the others.
    static QString sourceLabelKey(const QString& sourceType);
    // The badge of a source without a key: "NFS", "SMB", else the favourite's
    // own label when it has one, else its source type as sent.
    static QString sourceLabelText(const FileFavorite& favorite);
    // The node reference, else the name and display path joined by a NUL.
    static QString nodeIdentity(const FileFavoriteNode& node);
    // `existing` followed by each incoming node not seen before, in order.
    static QList<FileFavoriteNode> appendUnique(const QList<FileFavoriteNode>& existing,
                                               const QList<FileFavoriteNode>& incoming);
};
