/*
 * Picks a notice's message key from the route path.
 */
#include "domain/device/firmware_notice_rules.h"

QString FirmwareNoticeRules::messageKeyFor(const QString& path) {
    static const QString soundProcessing = QStringLiteral("/settings/sound-processing");
    // The added "/" admits subroutes but not a sibling such as "/settings/sound-processing-x".
    if (path == soundProcessing || path.startsWith(soundProcessing + u'/'))
        return QStringLiteral("soundProcessingFirmwareTooOld");
    return QStringLiteral("deviceFirmwareTooOldForFeature");
}
