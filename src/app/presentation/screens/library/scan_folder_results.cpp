#include "presentation/screens/library/scan_folder_results.h"
#include <QJSValue>

namespace {
// QML may hand a closing page's object over as a script value.
QVariant scanResultValue(const QVariant& result) {
    return result.typeId() == qMetaTypeId<QJSValue>() ? result.value<QJSValue>().toVariant() : result;
}
}  // namespace

bool ScanFolderResults::isFolderAdded(const QVariant& result) {
    const QVariant value = scanResultValue(result);
    return value.typeId() == QMetaType::QVariantMap && value.toMap().contains(QStringLiteral("folderPath"));
}

bool ScanFolderResults::isServerAdded(const QVariant& result) {
    const QVariant value = scanResultValue(result);
    return value.typeId() == QMetaType::QString && value.toString() == kServerAdded;
}
#include "moc_scan_folder_results.cpp"
