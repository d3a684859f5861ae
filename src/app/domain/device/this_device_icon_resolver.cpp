#include "domain/device/this_device_icon_resolver.h"

const QString ThisDeviceIconResolver::kPlayerAsset = QStringLiteral("assets/images/svg/this_device_player.svg");
const QString ThisDeviceIconResolver::kPlayerBAsset = QStringLiteral("assets/images/svg/this_device_player_b.svg");
const QString ThisDeviceIconResolver::kAllInOneAsset = QStringLiteral("assets/images/svg/this_device_all_in_one.svg");

std::optional<QString> ThisDeviceIconResolver::resolve(const QString& model, const QString& serialNumber) {
    Q_UNUSED(model)
    const QString serial = serialNumber.trimmed();
    if (serial.size() < 4) return std::nullopt;
    const QString prefix = serial.left(4);
    for (const char* p : {"0200", "0201", "0204", "0205", "0206", "0214", "0215", "0216"})
        if (prefix == QLatin1String(p)) return kPlayerAsset;
    for (const char* p : {"0202", "0203"})
        if (prefix == QLatin1String(p)) return kPlayerBAsset;
    for (const char* p : {"0210", "0211", "0213", "0217"})
        if (prefix == QLatin1String(p)) return kAllInOneAsset;
    return std::nullopt;
}
