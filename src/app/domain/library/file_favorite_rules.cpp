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

QString FileFavoriteRules::iconKind(const QString& name, bool folder) {
    if (folder) return QStringLiteral("folder");
    static const QSet<QString> music{"mp3", "mp2", "flac", "wav", "ogg", "aac", "wma", "m4a", "ape", "opus", "3gp",
                                     "mid", "midi", "amr", "mmf", "m4r", "alac", "aiff", "aif", "dsf", "dff", "mqa",
                                     "wv", "ac3", "dts", "mka", "iso", "mds", "mdf", "cue", "dsd"};
    static const QSet<QString> photo{"jpg", "jpeg", "png", "gif", "bmp", "webp"};
    static const QSet<QString> text{"txt", "lrc", "log", "md", "json", "xml"};
    const QString lower = name.toLower();
    const qsizetype dot = lower.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? lower.mid(dot + 1) : QString();
    if (music.contains(extension)) return QStringLiteral("music");
    if (photo.contains(extension)) return QStringLiteral("photo");
    if (text.contains(extension)) return QStringLiteral("text");
    return QStringLiteral("unknown");
}
