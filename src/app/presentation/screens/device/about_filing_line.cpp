/*
 * Shows the filing line only when the locale is exactly "zh" and the number passes the format
 * check, and emits one shared signal when either input changes.
 */
#include "presentation/screens/device/about_filing_line.h"
#include <QRegularExpression>

bool AboutFilingLine::isRealNumber(const QString& number) {
    static const QRegularExpression pattern(QStringLiteral("^\\p{Han}ICP备(\\d{6,})号(-\\d+)?$"));
    const QRegularExpressionMatch match = pattern.match(number.trimmed());
    if (!match.hasMatch()) return false;
    const QString digits = match.captured(1);
    // Rejects digits that are all zero: "000000" has 6 zeros in 6 characters and fails, "000001"
    // has 5 and passes.
    return digits.count(u'0') != digits.size();
}

bool AboutFilingLine::isShown(const QString& localeName, const QString& number) {
    // "zh" alone is the mainland catalogue; zh_HK and zh_TW readers are not asked for it.
    return localeName == u"zh" && isRealNumber(number);
}

void AboutFilingLine::setLocaleName(const QString& locale) {
    if (locale == m_locale) return;
    m_locale = locale;
    emit changed();
}

void AboutFilingLine::setNumber(const QString& number) {
    if (number == m_number) return;
    m_number = number;
    emit changed();
}
#include "moc_about_filing_line.cpp"
