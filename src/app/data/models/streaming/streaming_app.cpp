/*
 * Reads one listed app; the strict reader collects both fields, and result() returns the whole app
 * or none with an error.
 */
#include "data/models/streaming/streaming_app.h"
#include "core/json/json_reader.h"

std::optional<StreamingApp> StreamingApp::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("StreamingApp"));
    StreamingApp a;
    a.appName = s.requiredText(QStringLiteral("app_name"));
    a.install = s.requiredText(QStringLiteral("install"));
    return s.result(std::move(a), error);
}
