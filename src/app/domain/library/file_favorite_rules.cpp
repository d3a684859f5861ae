#include "domain/library/file_favorite_rules.h"
#include <QSet>

QString FileFavoriteRules::sourceLabelKey(const QString& sourceType) {
    const QString type = sourceType.trimmed().toUpper();
    if (type == u"LOCAL") return QStringLiteral("favoriteSourceLocal");
    if (type == u"DISK") return QStringLiteral("favoriteSourceDisk");
    if (type == u"USB") return QStringLiteral("favoriteSourceUsb");
    if (type == u"BAIDU") return QStringLiteral("favoriteSourceBaidu");
    if (type == u"WEBDAV") return QStringLiteral("favoriteSourceWebDav");
    return {};
}

QString FileFavoriteRules::sourceLabelText(const FileFavorite& favorite) {
    const QString type = favorite.sourceType.trimmed().toUpper();
    if (type == u"NFS" || type == u"SMB") return type;
    if (favorite.sourceLabel && !favorite.sourceLabel->isEmpty()) return *favorite.sourceLabel;
    return favorite.sourceType;
}

QString FileFavoriteRules::nodeIdentity(const FileFavoriteNode& node) {
    if (!node.nodeRef.isEmpty()) return node.nodeRef;
    return node.name + QChar(u'\0') + node.displayPath;
}

QList<FileFavoriteNode> FileFavoriteRules::appendUnique(const QList<FileFavoriteNode>& existing,
                                                       const QList<FileFavoriteNode>& incoming) {
    QSet<QString> seen;
    for (const FileFavoriteNode& node : existing) seen.insert(nodeIdentity(node));
    QList<FileFavoriteNode> out = existing;
    for (const FileFavoriteNode& node : incoming)
        if (!seen.contains(nodeIdentity(node))) {
            seen.insert(nodeIdentity(node));
            out.append(node);
        }
    return out;
}

