#include "presentation/screens/devices/qr_pairing_code.h"
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {
// Form-style decoding: "+" is a blank, then percent-escapes.
QString qrFormValue(const QUrlQuery& query, const QString& key) {
    QString raw = query.queryItemValue(key, QUrl::FullyEncoded);
    raw.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(raw.toUtf8());
}
}  // namespace

bool QrPairingCode::isIpv4Literal(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const auto match = shape.match(text);
    if (!match.hasMatch()) return false;
    for (int i = 1; i <= 4; ++i)
        if (match.captured(i).toInt() > 255) return false;
    return true;
}

QrPairingCode::Reading QrPairingCode::read(const QString& text) {
    if (!text.startsWith(QStringLiteral("vsn://device"))) return {};
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return {Kind::unreadable, {}, url.errorString()};
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    QrPairingCode code;
    if (query.hasQueryItem(QStringLiteral("name"))) code.name = qrFormValue(query, QStringLiteral("name"));
    const QString ip = query.hasQueryItem(QStringLiteral("ip")) ? qrFormValue(query, QStringLiteral("ip")) : QString();
    code.ip = isIpv4Literal(ip) ? ip : QString();
    if (query.hasQueryItem(QStringLiteral("deviceModel")))
        code.deviceModel = qrFormValue(query, QStringLiteral("deviceModel"));
    if (code.ip.isEmpty()) return {};
    return {Kind::device, code, {}};
}
