#include "data/models/device/remote_input_event.h"
#include "core/json/json_reader.h"

RemoteInputEvent RemoteInputEvent::fromJson(const QJsonObject& json) {
    auto value = [&json](const char* key) { return json.value(QLatin1String(key)); };
    RemoteInputEvent e;
    e.type = JsonReader::text(value("type"));
    e.requestId = JsonReader::text(value("requestId"));
    e.fieldToken = JsonReader::text(value("fieldToken"));
    e.fieldRevision = JsonReader::integerOrZero(value("fieldRevision"));
    e.currentText = JsonReader::text(value("currentText"));
    e.selectionStart = JsonReader::integerOrZero(value("selectionStart"));
    e.selectionEnd = JsonReader::integerOrZero(value("selectionEnd"));
    e.inputType = JsonReader::text(value("inputType"));
    e.multiline = JsonReader::flag(value("multiline"));
    e.expiresAt = JsonReader::integer(value("expiresAt"));
    return e;
}
