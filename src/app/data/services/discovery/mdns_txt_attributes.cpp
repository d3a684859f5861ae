/*
 * Turns raw TXT strings into a key/value map and answers questions about a device from it. Both
 * parsers end in fromStrings, so text and byte input follow the same rules. The getters look keys
 * up on each call and cache nothing, and preferredAddress builds on commonIp.
 */
#include "data/services/discovery/mdns_txt_attributes.h"
#include "core/net/network_utils.h"

namespace {
// The fallback is tried only when key is absent. A key that is present with an empty value wins:
// "sn=" next to "device_sn=A1" yields an empty string, not "A1".
std::optional<QString> firstOf(const QMap<QString, QString>& a, const char* key, const char* fallback) {
    if (auto it = a.constFind(QLatin1String(key)); it != a.constEnd()) return it.value();
    if (auto it = a.constFind(QLatin1String(fallback)); it != a.constEnd()) return it.value();
    return std::nullopt;
}
}  // namespace

MdnsTxtAttributes MdnsTxtAttributes::fromStrings(const QList<QByteArray>& strings) {
    MdnsTxtAttributes out;
    for (const QByteArray& raw : strings) {
        const QString piece = QString::fromUtf8(raw).trimmed();
        if (piece.isEmpty()) continue;
        const QStringList parts = piece.split(QLatin1Char('='));
        if (parts.size() < 2) continue;
        // Rejoining restores the "=" signs that split removed: " id = a=b " splits into three
        // parts and is stored as "id" with the value "a=b".
        out.attributes.insert(parts.first().trimmed(), parts.mid(1).join(QLatin1Char('=')).trimmed());
    }
    return out;
}

MdnsTxtAttributes MdnsTxtAttributes::fromText(const QString& text) {
    QList<QByteArray> pieces;
    // A carriage return left before the line feed is removed later by the trimming in fromStrings.
    for (const QString& p : text.split(QLatin1Char('\n'))) pieces << p.toUtf8();
    return fromStrings(pieces);
}

std::optional<QString> MdnsTxtAttributes::model() const {
    if (auto it = attributes.constFind(QStringLiteral("device_model")); it != attributes.constEnd()) return it.value();
    return std::nullopt;
}

std::optional<QString> MdnsTxtAttributes::serial() const { return firstOf(attributes, "sn", "device_sn"); }

std::optional<QString> MdnsTxtAttributes::commonIp() const { return firstOf(attributes, "commonIp", "common_ip"); }

QString MdnsTxtAttributes::preferredAddress(const QString& heardAddress) const {
    const auto ip = commonIp();
    // The override is judged against the address the device was heard at, so the same TXT record
    // can give different results for different senders.
    if (ip && NetworkUtils::acceptsAddressOverride(*ip, heardAddress)) return *ip;
    return heardAddress;
}

QString MdnsTxtAttributes::details(const std::optional<QString>& model, const std::optional<QString>& sn,
                                   const QMap<QString, QString>& attributes) {
    // Absent and blank values both print as "null", so the log line does not tell them apart.
    const auto show = [](const std::optional<QString>& v) {
        return v && !v->trimmed().isEmpty() ? v->trimmed() : QStringLiteral("null");
    };
    MdnsTxtAttributes txt{attributes};
    return "model=" + show(model) + ", txt_device_model=" + show(txt.model()) + ", sn=" + show(sn) +
           ", commonIp=" + show(txt.commonIp());
}
