/*
 * Reads an input event leniently, with fallbacks instead of errors, and derives a selection that
 * fits the event's text.
 */
#include "data/models/device/remote_input_event.h"
#include "core/json/json_reader.h"
#include <algorithm>

RemoteInputEvent RemoteInputEvent::fromJson(const QJsonObject& json) {
    auto value = [&json](const char* key) { return json.value(QLatin1String(key)); };
    RemoteInputEvent e;
    e.type = JsonReader::text(value("type"));
    e.requestId = JsonReader::text(value("requestId"));
    e.fieldToken = JsonReader::text(value("fieldToken"));
    e.fieldRevision = JsonReader::integerOrZero(value("fieldRevision"));
    e.currentText = JsonReader::text(value("currentText"));
    // -1 marks an offset that was not given; initialSelection() turns it into a valid position.
    e.selectionStart = JsonReader::integer(value("selectionStart")).value_or(-1);
    e.selectionEnd = JsonReader::integer(value("selectionEnd")).value_or(-1);
    e.inputType = JsonReader::text(value("inputType"));
    e.multiline = JsonReader::flag(value("multiline"));
    e.expiresAt = JsonReader::integer(value("expiresAt"));
    return e;
}

RemoteInputEvent::Selection RemoteInputEvent::initialSelection() const {
    const qint64 length = currentText.size();
    // The start is clamped first because it is the lower bound for the end. With five characters,
    // 2 and 9 give 2 and 5, 3 and 1 give 3 and 3, and -1 and -1 give 0 and 0.
    const qint64 start = std::clamp<qint64>(selectionStart, 0, length);
    return {start, std::clamp<qint64>(selectionEnd, start, length)};
}
