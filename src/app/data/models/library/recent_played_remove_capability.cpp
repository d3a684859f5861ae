/*
 * Reports removal by record id as supported only when the contract, the identity check version and
 * the capability flag all agree.
 */
#include "data/models/library/recent_played_remove_capability.h"
#include "core/json/json_reader.h"
#include "data/models/library/recent_played_remove_result.h"

RecentPlayedRemoveCapability RecentPlayedRemoveCapability::fromResponseJson(const QJsonObject& json) {
    // A missing or non-object value gives an empty object, so the lookup below needs no check.
    const QJsonObject capabilities = json.value(QLatin1String("capabilities")).toObject();
    return {RecentPlayedRemoveResult::answersContract(json) &&
            JsonReader::wholeNumber(json.value(QLatin1String("identityCheckVersion"))) == 1 &&
            JsonReader::isTrue(capabilities.value(QLatin1String("removeByRecordId")))};
}
