/*
 * Decides what a DAC card displays, as functions without state of their own. The name, model and
 * picture are each picked by firstNonEmptyText() from an ordered list of candidates, so the order
 * in each list is the actual rule. The volume functions bring any input into 0…100 before it is
 * shown. Failure reasons are matched against the provider's message constants to find their
 * catalogue text.
 */
#include "presentation/screens/devices/dac/dac_card_rules.h"
#include "domain/device/device_model_image_resolver.h"
#include "app_localizations.h"
#include "providers/dac_device_provider.h"
#include <algorithm>
#include <cmath>

namespace {
// Keeps a missing attribute apart from a present but empty one; firstNonEmptyText() then skips
// both.
std::optional<QString> dacCardAttribute(const ServiceInfo& entry, const char* key) {
    const auto it = entry.attributes.constFind(QLatin1String(key));
    if (it == entry.attributes.constEnd()) return std::nullopt;
    return *it;
}
}  // namespace

std::optional<QString> DacCardRules::firstNonEmptyText(const QList<std::optional<QString>>& values) {
    for (const auto& v : values)
        if (v && !v->trimmed().isEmpty()) return v->trimmed();
    return std::nullopt;
}

std::optional<QString> DacCardRules::modelName(const ServiceInfo& entry) {
    return firstNonEmptyText({dacCardAttribute(entry, "dacModelName"), entry.model});
}

QString DacCardRules::displayName(const ServiceInfo& entry) {
    // The user-facing alias outranks the entry's name, and model names serve only when both are
    // blank. With a blank alias and name and a dacModelName of "X", the card is called "X".
    return firstNonEmptyText({dacCardAttribute(entry, "dacDisplayAlias"), entry.name, dacCardAttribute(entry, "dacModelName"),
                              entry.model})
        .value_or(QStringLiteral("DAC"));
}

std::optional<QString> DacCardRules::iconModel(const ServiceInfo& entry) {
    // Unlike modelName(), the family comes first and the entry's model outranks dacModelName, so
    // picture and shown model may come from different fields.
    return firstNonEmptyText({dacCardAttribute(entry, "dacModelFamily"), entry.model, dacCardAttribute(entry, "dacModelName")});
}

QString DacCardRules::imageSource(const ServiceInfo& entry) {
    const auto model = iconModel(entry);
    return QStringLiteral("qrc:/Vessany/") +
           (model ? DeviceModelImageResolver::resolve(model) : DeviceModelImageResolver::kGenericPlayer);
}

DacCardRules::Status DacCardRules::status(bool configured, bool online) {
    if (configured) return Status::configured;
    return online ? Status::online : Status::offline;
}

bool DacCardRules::showModelOnIdleCard(const ServiceInfo& entry) {
    const auto model = modelName(entry);
    // When displayName() has fallen back to the model name, the two are equal and the model is not
    // shown twice.
    return model && *model != displayName(entry);
}

QString DacCardRules::volumeDbLabel(double volume) {
    // Maps 0…100 linearly onto -60…0 dB: 50 gives "-30 dB", 100 gives "0 dB". NaN and infinities
    // count as 0 and give "-60 dB".
    const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 100.0) : 0.0;
    // std::lround rounds halves away from zero; +0 keeps "-0" from showing.
    return QString::number(std::lround(v / 100.0 * 60.0 - 60.0) + 0) + QStringLiteral(" dB");
}

double DacCardRules::shownVolume(bool dragging, double dragValue, double serviceVolume) {
    const double v = dragging ? dragValue : serviceVolume;
    // The finite test comes before the clamp, so an infinite value becomes 0 and not 100.
    return std::isfinite(v) ? std::clamp(v, 0.0, 100.0) : 0.0;
}

QString DacCardRules::settingsPageKey(const ServiceInfo& entry) {
    return entry.address + u':' + QString::number(entry.port) + u':' + entry.sn.value_or(QString());
}

QString DacCardRules::failureText(const std::optional<QString>& reason, const QString& fallback, const S& catalogue) {
    // A cancelled step is treated like a missing reason, so the provider's internal message for it
    // does not reach the user.
    if (!reason || reason->isEmpty() || *reason == DacDeviceProvider::kChainCancelledMessage) return fallback;
    if (*reason == DacDeviceProvider::kUnreachableMessage) return catalogue.dacUnreachable();
    if (*reason == DacDeviceProvider::kMissingHostMessage) return catalogue.dacAddressMissing();
    return *reason;
}
