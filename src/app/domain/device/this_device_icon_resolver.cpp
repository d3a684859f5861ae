#include "domain/device/this_device_icon_resolver.h"
#include "domain/device/device_model_image_resolver.h"

const QString ThisDeviceIconResolver::kPlayerAsset = QStringLiteral("assets/images/svg/this_device_player.svg");
const QString ThisDeviceIconResolver::kPlayerBAsset = QStringLiteral("assets/images/svg/this_device_player_b.svg");
const QString ThisDeviceIconResolver::kAllInOneAsset = QStringLiteral("assets/images/svg/this_device_all_in_one.svg");

namespace {
// The family of a model, by the picture the model table gives it: the
// players of the first serial group, the wide player of the second, the
// all-in-ones. A DAC or an unknown model has no illustration here.
std::optional<QString> familyOfModel(const QString& model) {
    using Pictures = DeviceModelImageResolver;
    const QString picture = Pictures::resolve(model);
    if (picture == Pictures::kPlayer || picture == Pictures::kStreamer) return ThisDeviceIconResolver::kPlayerAsset;
    if (picture == Pictures::kPlayerWide) return ThisDeviceIconResolver::kPlayerBAsset;
    if (picture == Pictures::kAllInOne || picture == Pictures::kAllInOneCompact) return ThisDeviceIconResolver::kAllInOneAsset;
    return std::nullopt;
}
}  // namespace

std::optional<QString> ThisDeviceIconResolver::resolve(const QString& model, const QString& serialNumber) {
    const QString serial = serialNumber.trimmed();
    if (serial.size() >= 4) {
        const QString prefix = serial.left(4);
        for (const char* p : {"0200", "0201", "0204", "0205", "0206", "0214", "0215", "0216"})
            if (prefix == QLatin1String(p)) return kPlayerAsset;
        for (const char* p : {"0202", "0203"})
            if (prefix == QLatin1String(p)) return kPlayerBAsset;
        for (const char* p : {"0210", "0211", "0213", "0217"})
            if (prefix == QLatin1String(p)) return kAllInOneAsset;
    }
    // No serial, or one of no known group: the model names the family.
    return familyOfModel(model);
}
