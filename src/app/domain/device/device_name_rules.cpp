/*
 * Cleans a typed device name, judges it and gives the catalogue key for the outcome. The checks
 * run in a fixed order and the first refusal wins. The cleaned name comes back with a refusal too.
 */
#include "domain/device/device_name_rules.h"
#include "core/common/text_limits.h"

DeviceNameRules::Verdict DeviceNameRules::check(const QString& input, const QString& current) {
    // The second trim removes a space that the cut may leave at the end. An overlong name is
    // shortened, not refused.
    const QString name = TextLimits::cutWhole(input.trimmed(), kMaxLength).trimmed();
    if (name.isEmpty()) return {Refusal::empty, name};
    for (const QChar c : name)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) return {Refusal::chinese, name};
    if (TextLimits::hasControlCharacters(name)) return {Refusal::controlCharacters, name};
    // Compared after trimming and cutting, so input that differs from the current name only in
    // outer spaces is refused.
    if (name == current) return {Refusal::sameAsCurrent, name};
    return {Refusal::none, name};
}

QString DeviceNameRules::messageKey(Refusal refusal) {
    switch (refusal) {
    case Refusal::none: return {};
    case Refusal::empty: return QStringLiteral("validationDeviceNameEmpty");
    case Refusal::chinese: return QStringLiteral("validationDeviceNameNoChinese");
    case Refusal::controlCharacters: return QStringLiteral("validationDeviceNameControlCharacters");
    case Refusal::sameAsCurrent: return QStringLiteral("validationDeviceNameSameAsCurrent");
    }
    return {};
}
