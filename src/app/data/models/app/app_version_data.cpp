#include "data/models/app/app_version_data.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

namespace {
template <typename T>
std::optional<T> entry(JsonReader::Strict& s, const QString& key) {
    const auto o = s.optionalObject(key);
    if (!o) return std::nullopt;
    QString error;
    auto v = T::tryFromJson(*o, &error);
    if (!v) s.fail(QStringLiteral("\"%1\": %2").arg(key, error));
    return v;
}

template <typename T>
QJsonValue write(const std::optional<T>& v) { return v ? QJsonValue(v->toJson()) : QJsonValue(); }
}  // namespace

std::optional<AppVersionData> AppVersionData::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("AppVersionData"));
    AppVersionData d;
    d.version = s.requiredText(QStringLiteral("version"));
    d.buildNumber = s.requiredNumber(QStringLiteral("buildNumber"));
    d.forceUpdate = s.requiredFlag(QStringLiteral("forceUpdate"));
    d.android = entry<AndroidInfo>(s, QStringLiteral("android"));
    d.ios = entry<IosInfo>(s, QStringLiteral("ios"));
    d.windows = entry<WindowsInfo>(s, QStringLiteral("windows"));
    d.macos = entry<MacosInfo>(s, QStringLiteral("macos"));
    d.notes = s.requiredTextList(QStringLiteral("notes"));
    d.notesEn = s.optionalTextList(QStringLiteral("notesEn"));
    return s.result(std::move(d), error);
}

QJsonObject AppVersionData::toJson() const {
    return {{"version", version},
            {"buildNumber", buildNumber},
            {"forceUpdate", forceUpdate},
            {"android", write(android)},
            {"ios", write(ios)},
            {"windows", write(windows)},
            {"macos", write(macos)},
            {"notes", QJsonArray::fromStringList(notes)},
            {"notesEn", notesEn ? QJsonValue(QJsonArray::fromStringList(*notesEn)) : QJsonValue()}};
}
