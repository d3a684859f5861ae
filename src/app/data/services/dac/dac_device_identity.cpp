/*
 * Splits an identity text into model and firmware version, then derives the family from the model.
 * The version is looked for at the end of the text, and what stands before it is the model.
 */
#include "data/services/dac/dac_device_identity.h"
#include <QRegularExpression>
#include <QStringList>

namespace {
// A longer name comes before any listed name it begins with, so the longest family wins.
const QStringList& dacFamilyNames() {
    static const QStringList names{QStringLiteral("DAC-X10"), QStringLiteral("DAC-X1"), QStringLiteral("DAC-S20"),
                                   QStringLiteral("DAC-S2"),  QStringLiteral("DAC-M10"), QStringLiteral("DAC-M1")};
    return names;
}
}  // namespace

std::optional<QString> DacDeviceIdentity::modelFamilyFor(const QString& text) {
    const QString upper = text.trimmed().toUpper();
    if (upper.isEmpty()) return std::nullopt;
    // The name must match whole or be followed by a hyphen: "dac-x1-pro" gives DAC-X1, while
    // "DAC-X100" matches no listed name and gets DAC-X100 from the pattern below.
    for (const QString& name : dacFamilyNames())
        if (upper == name || upper.startsWith(name + u'-')) return name;
    static const QRegularExpression family(QStringLiteral("DAC-[A-Z0-9]+"));
    const auto m = family.match(upper);
    if (m.hasMatch()) return m.captured(0);
    return std::nullopt;
}

std::optional<DacDeviceIdentity> DacDeviceIdentity::parse(const QString& text,
                                                          const std::optional<QString>& fallbackFirmwareVersion) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    static const QRegularExpression version(QStringLiteral("V\\d+(?:\\.\\d+)*(?:[A-Za-z0-9._-]*)?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = version.match(trimmed);
    QString model = m.hasMatch() ? trimmed.left(m.capturedStart()).trimmed() : QString();
    // A text that is nothing but a version, such as "V1.2.3", serves as its own model name and has
    // no family.
    if (model.isEmpty()) model = trimmed;
    if (!m.hasMatch() && !model.toUpper().startsWith(QLatin1String("DAC-"))) return std::nullopt;
    QString firmware;
    if (m.hasMatch()) {
        firmware = m.captured(0).trimmed();
    } else {
        // The caller's version is used only when the text carries none; a blank one becomes the
        // "unknown" text.
        const QString fallback = fallbackFirmwareVersion.value_or(QString()).trimmed();
        firmware = fallback.isEmpty() ? QStringLiteral("未知") : fallback;
    }
    return DacDeviceIdentity{trimmed, model, modelFamilyFor(model), firmware};
}
