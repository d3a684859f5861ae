#include "presentation/screens/devices/manual_ip_address_rule.h"
#include <QRegularExpression>
#include <QStringList>

ManualIpAddressRule::Outcome ManualIpAddressRule::validate(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {Error::empty, {}};
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const auto match = shape.match(text);
    if (!match.hasMatch()) return {Error::format, {}};
    QStringList parts;
    for (int i = 1; i <= 4; ++i) {
        const int value = match.captured(i).toInt(nullptr, 10);
        if (value > 255) return {Error::range, {}};
        parts << QString::number(value);
    }
    return {Error::none, parts.join(u'.')};
}

QString ManualIpAddressRule::filterTyped(const QString& text) {
    QString out;
    for (QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'.') out += c;
    return out;
}
