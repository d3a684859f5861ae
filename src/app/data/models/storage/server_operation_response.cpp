/*
 * Reads the reply to a server operation and replaces it with a fixed failure value when any
 * strictly read field is malformed. Failures are collected while the fields are read and examined
 * once at the end.
 */
#include "data/models/storage/server_operation_response.h"
#include "core/json/json_reader.h"
#include <cmath>
#include "core/log/log_categories.h"

ServerOperationResponse ServerOperationResponse::fromJson(const QJsonObject& json) {
    JsonReader::Strict s(json);
    ServerOperationResponse r;
    const auto code = s.optionalNumber(QStringLiteral("code"));
    // Compares the number read with the raw JSON value, so a fraction such as 1.5 cannot pass as
    // code 1.
    if (code && double(*code) != json.value(QStringLiteral("code")).toDouble())
        s.fail(QStringLiteral("\"code\" is not an integer"));
    r.code = code.value_or(0);
    r.message = s.optionalText(QStringLiteral("message")).value_or(QString());
    r.data = s.optionalFlag(QStringLiteral("data")).value_or(false);
    // Success depends on the code alone; the data flag has no say, and a missing code counts as 0.
    r.isSuccess = r.code == 1;
    if (!s.ok()) {
        qCWarning(lcModels).noquote() << QStringLiteral("[ServerOperationResponse] 解析服务器操作响应失败: ") + s.error();
        return defaultValue();
    }
    return r;
}

ServerOperationResponse ServerOperationResponse::defaultValue() {
    return {0, QStringLiteral("操作失败"), false, false};
}

QString ServerOperationResponse::toString() const {
    auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("ServerOperationResponse{code: %1, message: %2, data: %3, isSuccess: %4}")
        .arg(code).arg(message, b(data), b(isSuccess));
}
