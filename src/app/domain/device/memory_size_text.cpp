/*
 * Normalises memory and storage figures to a number, a space and a unit, and joins a used and a
 * total amount. Text that does not fit the pattern as a whole gives none.
 */
#include "domain/device/memory_size_text.h"
#include <QRegularExpression>

std::optional<QString> MemorySizeText::amount(const QString& reported) {
    // Group 1 is the number, group 2 the unit letter; a trailing "B" or "iB" is matched but
    // dropped, so "512MiB" reads "512 MB".
    static const QRegularExpression figure(QStringLiteral("^(\\d+(?:[.,]\\d+)?)\\s*([KMGT]?)(?:i?B)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = figure.match(reported.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    QString number = m.captured(1);
    number.replace(u',', u'.');
    // A bare figure is in gigabytes, the unit the player uses for both.
    const QString unit = m.captured(2).isEmpty() ? QStringLiteral("G") : m.captured(2).toUpper();
    return number + u' ' + unit + u'B';
}

std::optional<QString> MemorySizeText::usedOfTotal(const QString& used, const std::optional<QString>& total) {
    const std::optional<QString> usedText = amount(used);
    if (!usedText) return std::nullopt;
    const std::optional<QString> totalText = total ? amount(*total) : std::nullopt;
    return totalText ? *usedText + QStringLiteral(" / ") + *totalText : *usedText;
}
