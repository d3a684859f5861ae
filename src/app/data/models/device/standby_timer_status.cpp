#include "data/models/device/standby_timer_status.h"
#include "core/json/json_reader.h"

StandbyTimerStatus StandbyTimerStatus::fromJson(const QJsonObject& json) {
    const QJsonValue active = json.value(QStringLiteral("active"));
    // Exact forms only: "TRUE" in capitals is not active.
    const bool on = JsonReader::isTrue(active) || (active.isDouble() && active.toDouble() == 1)
                    || active.toString() == u"1" || active.toString() == u"true";
    return {on, JsonReader::integerOrZero(json.value(QStringLiteral("selectedDelayMillis")))};
}
