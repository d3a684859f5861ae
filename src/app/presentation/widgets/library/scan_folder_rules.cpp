/*
 * Maps the device's status texts to catalogue keys, and those keys to colours.
 */
#include "presentation/widgets/library/scan_folder_rules.h"

QString ScanFolderRules::statusMessageKey(const QString& status) {
    if (status == u"已扫描") return QStringLiteral("scanned");
    if (status == u"扫描中") return QStringLiteral("scanStatusScanning");
    if (status == u"扫描中断" || status == u"扫描失败") return QStringLiteral("scanStatusFailed");
    if (status == u"已失效") return QStringLiteral("scanStatusInvalid");
    return {};
}

QColor ScanFolderRules::statusColor(const QString& status) {
    // Going through the key gives interrupted and failed scans the same colour.
    // "scanStatusInvalid" has no colour of its own and ends in kOther with the unknown texts.
    const QString key = statusMessageKey(status);
    if (key == u"scanned") return QColor::fromRgba(kScanned);
    if (key == u"scanStatusScanning") return QColor::fromRgba(kScanning);
    if (key == u"scanStatusFailed") return QColor::fromRgba(kFailed);
    return QColor::fromRgba(kOther);
}
#include "moc_scan_folder_rules.cpp"
