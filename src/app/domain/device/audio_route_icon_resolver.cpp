/*
 * Turns an output route into an SVG asset path through a fixed table of kinds, trying the matching
 * port's kind before the route id itself. Ids and kinds are trimmed and lower-cased before
 * comparison.
 */
#include "domain/device/audio_route_icon_resolver.h"
#include "data/models/device/audio_port_capability.h"
#include <QHash>

namespace {
std::optional<QString> routeIconFor(const QString& kind) {
    // Several kinds share a picture: "optical" gives audio_io_output_coaxial_fiber.svg, and "i2s"
    // gives the hdmi one.
    static const QHash<QString, QString> icons{
        {"speaker", "speaker"}, {"headphone_amp", "headphone_amp"}, {"rca", "rca"}, {"xlr", "xlr"},
        {"xlr_rca", "xlr_rca"}, {"usb_dac", "usb_dac"}, {"hdmi", "hdmi"}, {"hdmi_audio", "hdmi"}, {"i2s", "hdmi"},
        {"optical", "coaxial_fiber"}, {"coaxial_fiber", "coaxial_fiber"}};
    const auto it = icons.constFind(kind);
    if (kind.isEmpty() || it == icons.constEnd()) return std::nullopt;
    return QStringLiteral("assets/images/svg/audio_io_output_") + *it + QStringLiteral(".svg");
}
}  // namespace

std::optional<QString> AudioRouteIconResolver::outputAsset(const QString& routeId,
                                                           const QList<AudioPortCapability>& ports) {
    const QString id = routeId.trimmed().toLower();
    if (!id.isEmpty()) {
        for (const auto& port : ports) {
            if (port.id.trimmed().toLower() != id) continue;
            if (const auto icon = routeIconFor(port.uiType.trimmed().toLower())) return icon;
            // Only the first port with this id is consulted; if its kind has no icon, the id is
            // looked up instead.
            break;
        }
    }
    return routeIconFor(id);
}
