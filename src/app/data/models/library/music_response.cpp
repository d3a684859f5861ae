#include "data/models/library/music_response.h"
#include "core/json/json_reader.h"

std::optional<MusicResponse> MusicResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("MusicResponse"));
    MusicResponse r;
    r.code = s.requiredNumber(QStringLiteral("code"));
    r.message = s.requiredText(QStringLiteral("message"));
    // Catches a missing "data" key as well as a wrong kind; an empty array passes.
    if (!json.value(QLatin1String("data")).isArray()) s.fail(QStringLiteral("\"data\" is not a list"));
    r.sn = s.optionalText(QStringLiteral("sn"));
    r.update = s.optionalFlag(QStringLiteral("update"));
    r.dataVersion = s.optionalNumber(QStringLiteral("dataVersion"));
    r.sortType = s.optionalText(QStringLiteral("sortType"));
    r.data = MusicModel::readList(s, QStringLiteral("data"));
    return s.result(std::move(r), error);
}

QJsonObject MusicResponse::toJson() const {
    // Absent optionals become JSON null, so their keys stay in the object.
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{"code", code},
            {"message", message},
            {"data", MusicModel::toJsonArray(data)},
            {"sn", opt(sn)},
            {"update", opt(update)},
            {"dataVersion", opt(dataVersion)},
            {"sortType", opt(sortType)}};
}

MusicResponse MusicResponse::defaultValue() {
    // The code keeps its initial -1 here, so this response cannot pass for a success, which is 1.
    MusicResponse r;
    r.message = QStringLiteral("操作失败");
    return r;
}
