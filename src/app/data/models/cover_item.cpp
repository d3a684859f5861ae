/*
 * Builds a cover row from its two text keys through JsonReader::text.
 */
#include "cover_item.h"
#include "json_reader.h"

CoverItem CoverItem::fromJson(const QJsonObject& json) {
    return {JsonReader::text(json.value(QLatin1String("songName"))),
            JsonReader::text(json.value(QLatin1String("coverContent")))};
}
