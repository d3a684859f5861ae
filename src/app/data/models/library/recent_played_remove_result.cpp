/*
 * Judges the device's reply to a removal, and holds the contract test that the capability probe
 * shares.
 */
#include "data/models/library/recent_played_remove_result.h"
#include "core/json/json_reader.h"

bool RecentPlayedRemoveResult::answersContract(const QJsonObject& json) {
    auto integerIs = [&](const char* key, qint64 expected) {
        // A missing or unreadable number is none, which never equals the expected value.
        return JsonReader::wholeNumber(json.value(QLatin1String(key))) == expected;
    };
    return integerIs("code", 200) && JsonReader::isTrue(json.value(QLatin1String("complete"))) &&
           json.value(QLatin1String("resourceType")) == QJsonValue(QStringLiteral("recent_played")) &&
           integerIs("resourceVersion", 1);
}

RecentPlayedRemoveResult RecentPlayedRemoveResult::fromResponseJson(const QJsonObject& json) {
    RecentPlayedRemoveResult r;
    // An entry that was already gone counts as removed, so repeating a removal can still succeed;
    // neither flag counts without the contract.
    r.removed = answersContract(json) && (JsonReader::isTrue(json.value(QLatin1String("deleted"))) ||
                                          JsonReader::isTrue(json.value(QLatin1String("alreadyAbsent"))));
    // Read whatever the outcome, so a refusal keeps its explanation.
    r.message = JsonReader::textForm(json.value(QLatin1String("message"))).value_or(QString()).trimmed();
    return r;
}
