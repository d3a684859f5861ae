/*
 * Turns the optional device facts into key and value pairs for a report, passing each through
 * addKnownValue(), which drops those that say nothing.
 */
#include "data/services/support/mobile_support_device_info.h"

void MobileSupportDeviceInfo::addKnownValue(QList<QPair<QString, QString>>& metadata, const QString& key,
                                            const std::optional<QString>& value) {
    if (!value) return;
    const QString trimmed = value->trimmed();
    // Compared after trimming and with exact case: " Unknown " is dropped, "unknown" is kept, and
    // " 2.1 " is stored as "2.1".
    if (trimmed.isEmpty() || trimmed == u"未知" || trimmed == u"Unknown") return;
    metadata.append({key, trimmed});
}

QList<QPair<QString, QString>> MobileSupportDeviceInfo::toMetadata() const {
    QList<QPair<QString, QString>> metadata;
    addKnownValue(metadata, QStringLiteral("target_device_model"), model);
    addKnownValue(metadata, QStringLiteral("target_device_android_version"), androidVersion);
    addKnownValue(metadata, QStringLiteral("target_device_software_version"), softwareVersion);
    addKnownValue(metadata, QStringLiteral("target_device_firmware_version"), firmwareVersion);
    return metadata;
}
