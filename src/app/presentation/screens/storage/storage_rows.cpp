/*
 * Builds folder and file rows as variant maps with the same six keys, so a view can read both
 * kinds alike. ServerFileMenuPolicy classifies the name, and a local helper turns that class into
 * the icon's word.
 */
#include "presentation/screens/storage/storage_rows.h"
#include "domain/library/server_file_menu_policy.h"

namespace {
QString storageIconName(ServerFileMenuPolicy::IconKind kind) {
    switch (kind) {
    case ServerFileMenuPolicy::IconKind::Folder: return QStringLiteral("folder");
    case ServerFileMenuPolicy::IconKind::Music: return QStringLiteral("music");
    case ServerFileMenuPolicy::IconKind::Photo: return QStringLiteral("photo");
    case ServerFileMenuPolicy::IconKind::Text: return QStringLiteral("text");
    // Leaves the switch for the fallback below, which also catches a value outside the enum.
    case ServerFileMenuPolicy::IconKind::Unknown: break;
    }
    return QStringLiteral("unknown");
}
}  // namespace

QString StorageRows::iconName(const QString& name, bool folder) {
    return storageIconName(ServerFileMenuPolicy::iconKindOf(name, folder));
}

// An absent scan state counts as not scanned, and the icon does not depend on the folder's name.
QVariantMap StorageRows::folderRow(const FolderItem& folder) {
    return {{"name", folder.name},
            {"path", folder.path},
            {"folder", true},
            {"scanned", folder.isScan.value_or(false)},
            {"kind", storageIconName(ServerFileMenuPolicy::IconKind::Folder)},
            {"audio", false}};
}

QVariantMap StorageRows::fileRow(const QString& name, const QString& path) {
    return {{"name", name},
            {"path", path},
            {"folder", false},
            {"scanned", false},
            {"kind", storageIconName(ServerFileMenuPolicy::iconKindOf(name, false))},
            {"audio", ServerFileMenuPolicy::isAudioFileName(name)}};
}
