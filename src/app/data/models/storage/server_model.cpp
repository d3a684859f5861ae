#include "data/models/storage/server_model.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"
#include <cmath>

namespace {
QString firstNonEmptyString(const QJsonObject& json, const QStringList& keys) {
    for (const QString& key : keys) {
        const QString t = JsonReader::text(json.value(key)).trimmed();
        if (!t.isEmpty()) return t;
    }
    return {};
}
}  // namespace

ServerModel ServerModel::fromJson(const QJsonObject& json) {
    ServerModel s;
    s.servername = firstNonEmptyString(json, {QStringLiteral("serverName"), QStringLiteral("servername")});
    s.serveradd = firstNonEmptyString(json, {QStringLiteral("serverAddress"), QStringLiteral("serveradd")});
    const QJsonValue login = json.value(QStringLiteral("isLogin"));
    if (!login.isUndefined() && !login.isNull()) {
        // JSON cannot tell 1 from 1.0 here; a fraction or text is refused.
        if (!login.isDouble() || login.toDouble() != std::trunc(login.toDouble()))
            throw JsonTypeError("\"isLogin\" is not an integer");
        s.isLogin = qint64(login.toDouble());
    }
    s.serverType = JsonRules::optionalText(json, QStringLiteral("serverType")).value_or(QStringLiteral("NFS"));
    return s;
}

QJsonObject ServerModel::toJson() const {
    return {{QStringLiteral("servername"), servername}, {QStringLiteral("serveradd"), serveradd},
            {QStringLiteral("isLogin"), isLogin}, {QStringLiteral("serverType"), serverType}};
}

QString ServerModel::toString() const {
    return QStringLiteral("ServerModel(servername: %1, serveradd: %2, isLogin: %3, serverType: %4)")
        .arg(servername, serveradd).arg(isLogin).arg(serverType);
}
