/*
 * Reads the genre-category reply without a failure result: unusable values become empty texts, an
 * unset code or skipped entries. The verdict on the reply is left to
 * classifyGenreCategoryResponse, which gets the whole object.
 */
#include "data/models/library/genre_category_list.h"
#include <QJsonArray>

namespace {
QString textOf(const QJsonValue& value) {
    if (value.isString()) return value.toString().trimmed();
    // With 17 significant digits a count of 12 prints as "12", with no decimals, and large counts
    // are not rounded to the default six digits.
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}
}  // namespace

GenreCategoryList GenreCategoryList::fromJson(const QJsonObject& reply) {
    GenreCategoryList list;
    bool whole = false;
    const qint64 code = textOf(reply.value(QLatin1String("code"))).toLongLong(&whole);
    // The number 5 and the text "5" both give 5; "5a" or 1.5 does not parse as a whole number and
    // leaves the code unset.
    if (whole) list.code = code;
    list.message = reply.value(QLatin1String("message")).toString();
    list.state = classifyGenreCategoryResponse(reply);
    for (const QJsonValue& value : reply.value(QLatin1String("data")).toArray()) {
        // Entries that are objects are kept even when a field is missing, which then reads as
        // empty text.
        if (!value.isObject()) continue;
        const QJsonObject entry = value.toObject();
        list.categories.append({textOf(entry.value(QLatin1String("jsonKey"))),
                                textOf(entry.value(QLatin1String("displayName"))),
                                textOf(entry.value(QLatin1String("songCount")))});
    }
    return list;
}
