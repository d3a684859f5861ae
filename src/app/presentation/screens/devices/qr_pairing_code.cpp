/*
 * Reads scanned text in stages: a plain prefix test, a strict URL parse, an exact check of scheme,
 * authority and path, then the query fields. Text that fails the prefix test is ignored, so only
 * codes that look like a player's can be reported as unreadable.
 */
#include "presentation/screens/devices/qr_pairing_code.h"
#include "core/net/ipv4_literal.h"
#include "presentation/screens/devices/manual_ip_address_rule.h"
#include <QUrl>
#include <QUrlQuery>

namespace {
// Form-style decoding: "+" is a blank, then percent-escapes.
QString qrFormValue(const QUrlQuery& query, const QString& key) {
    // The value is fetched still encoded so that a literal plus, "%2B", survives the replacement:
    // "A+B%2BC" becomes "A B+C". Decoding first would turn both into blanks.
    QString raw = query.queryItemValue(key, QUrl::FullyEncoded);
    raw.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(raw.toUtf8());
}
}  // namespace

bool QrPairingCode::isIpv4Literal(const QString& text) { return Ipv4Literal::parse(text).has_value(); }

QrPairingCode::Reading QrPairingCode::read(const QString& text) {
    if (!text.startsWith(QStringLiteral("vsn://device"))) return {};
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return {Kind::unreadable, {}, url.errorString()};
    // Exactly vsn://device: "vsn://devices" or "vsn://device@evil" is someone else's code.
    if (url.scheme() != u"vsn" || url.authority(QUrl::FullyEncoded) != u"device" || !url.path().isEmpty()) return {};
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    QrPairingCode code;
    // "name=" yields an empty name, while a missing key leaves the optional unset.
    if (query.hasQueryItem(QStringLiteral("name"))) code.name = qrFormValue(query, QStringLiteral("name"));
    const QString ip = query.hasQueryItem(QStringLiteral("ip")) ? qrFormValue(query, QStringLiteral("ip")) : QString();
    const auto parts = Ipv4Literal::parse(ip);
    if (parts && ManualIpAddressRule::isPlayerAddress(*parts)) code.ip = *Ipv4Literal::canonical(ip);
    if (query.hasQueryItem(QStringLiteral("deviceModel")))
        code.deviceModel = qrFormValue(query, QStringLiteral("deviceModel"));
    if (code.ip.isEmpty()) return {};
    return {Kind::device, code, {}};
}
