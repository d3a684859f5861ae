/*
 * Converts a network server entry from and to JSON. Names and addresses are read leniently under
 * two spellings, while the login number and server type go through a strict reader that collects
 * failures until the end.
 */
#include "data/models/storage/server_model.h"
#include "core/json/json_reader.h"
#include <cmath>

namespace {
// Key order is priority. A blank value counts as missing, so a serverName of spaces falls through
// to servername.
QString firstNonEmptyString(const QJsonObject& json, const QStringList& keys) {
    for (const QString& key : keys) {
        const QString t = JsonReader::text(json.value(key)).trimmed();
        if (!t.isEmpty()) return t;
    }
    return {};
}
}  // namespace

std::optional<ServerModel> ServerModel::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict strict(json);
    ServerModel s;
    s.servername = firstNonEmptyString(json, {QStringLiteral("serverName"), QStringLiteral("servername")});
    s.serveradd = firstNonEmptyString(json, {QStringLiteral("serverAddress"), QStringLiteral("serveradd")});
    const QJsonValue login = json.value(QStringLiteral("isLogin"));
    // Absent and null both leave isLogin at 0; only a present value of the wrong kind is a
    // failure.
    if (!login.isUndefined() && !login.isNull()) {
        // JSON cannot tell 1 from 1.0 here; a fraction, text or a number past 64 bits is refused.
        if (JsonReader::isWholeNumber(login))
            s.isLogin = qint64(login.toDouble());
        else
            strict.fail(QStringLiteral("\"isLogin\" is not an integer"));
    }
    s.serverType = strict.optionalText(QStringLiteral("serverType")).value_or(QStringLiteral("NFS"));
    return strict.result(std::move(s), error);
}

// Writes the lower-case keys, which tryFromJson() accepts as its second choice, so the output can
// be read back.
QJsonObject ServerModel::toJson() const {
    return {{QStringLiteral("servername"), servername}, {QStringLiteral("serveradd"), serveradd},
            {QStringLiteral("isLogin"), isLogin}, {QStringLiteral("serverType"), serverType}};
}

QString ServerModel::toString() const {
    return QStringLiteral("ServerModel(servername: %1, serveradd: %2, isLogin: %3, serverType: %4)")
        .arg(servername, serveradd).arg(isLogin).arg(serverType);
}
