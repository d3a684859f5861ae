/*
 * Builds and takes apart the text key that identifies a device, preferring the serial over the
 * address. Serial and model are trimmed and upper-cased first, so spelling variants share one key.
 */
#include "domain/device/audio_device_profile.h"

QString AudioDeviceProfile::normalizeModel(const QString& model) { return model.trimmed().toUpper(); }

QString AudioDeviceProfile::buildDeviceKey(const QString& address, const QString& model, const QString& serialNumber) {
    const QString m = normalizeModel(model);
    const QString modelPart = m.isEmpty() ? QString() : QStringLiteral("|model:") + m;
    const QString serial = serialNumber.trimmed().toUpper();
    if (!serial.isEmpty()) return QStringLiteral("sn:") + serial + modelPart;
    return QStringLiteral("ip:") + address.trimmed() + modelPart;
}

QString AudioDeviceProfile::serialOfDeviceKey(const QString& deviceKey) {
    if (!deviceKey.startsWith(QLatin1String("sn:"))) return {};
    const qsizetype end = deviceKey.indexOf(u'|');
    // For "sn:AB12|model:X1" the bar is at 7, giving four characters from 3; without a bar, -1
    // takes the rest.
    return deviceKey.mid(3, end < 0 ? -1 : end - 3);
}

QString AudioDeviceProfile::maskedDeviceKey(const QString& deviceKey) {
    if (!deviceKey.startsWith(QLatin1String("sn:"))) return deviceKey;
    const QString serial = serialOfDeviceKey(deviceKey);
    // "sn:ABCD1234|model:X1" becomes "sn:****1234|model:X1"; serials of four characters or fewer
    // are starred completely.
    const QString rest = deviceKey.mid(3 + serial.size());
    // Keep the last four characters so two devices can still be told apart.
    const QString shown = serial.size() > 4 ? QString(serial.size() - 4, u'*') + serial.right(4) : QString(serial.size(), u'*');
    return QStringLiteral("sn:") + shown + rest;
}
