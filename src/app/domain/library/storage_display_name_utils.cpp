/*
 * Accepts a volume when either its path or its name matches.
 */
#include "domain/library/storage_display_name_utils.h"

bool StorageDisplayNameUtils::isInternalSharedStorage(const QString& name, const QString& path) {
    // "\storage\emulated\0\" becomes "/storage/emulated/0" before the comparison, so slash style
    // and trailing slashes don't matter.
    QString p = path.trimmed().replace(u'\\', u'/');
    while (p.endsWith(u'/')) p.chop(1);
    if (p.toLower() == u"/storage/emulated/0") return true;
    const QString n = name.trimmed().toLower();
    return n == u"内部共享存储空间" || n == u"internal shared storage";
}
