#include "presentation/screens/devices/manual_ip_address_rule.h"
#include "core/net/ipv4_literal.h"
#include <QRegularExpression>
#include <QStringList>

bool ManualIpAddressRule::isPlayerAddress(const std::array<int, 4>& parts, bool loopbackIsLan) {
    return Ipv4Literal::isUnicastHost(parts) || (loopbackIsLan && Ipv4Literal::isLoopback(parts));
}

ManualIpAddressRule::Outcome ManualIpAddressRule::validate(const QString& typed, bool loopbackIsLan) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {Error::empty, {}};
    // Same reading as every other address from outside; only the error differs
    // for a literal whose shape is right but a part is above 255.
    if (const auto parts = Ipv4Literal::parse(text)) {
        if (!isPlayerAddress(*parts, loopbackIsLan)) return {Error::format, {}};
        return {Error::none, *Ipv4Literal::canonical(text)};
    }
    static const QRegularExpression shape(QStringLiteral("\\A[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\z"));
    return {shape.match(text).hasMatch() ? Error::range : Error::format, {}};
}

QString ManualIpAddressRule::filterTyped(const QString& text) {
    QString out;
    for (QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'.') out += c;
    return out;
}
