/*
 * Sorts a genre-category reply into data, empty or error. The "data" array is checked first, then
 * "code" decides, with "message" consulted for one special case.
 */
#include "domain/library/genre_category_response_state.h"
#include <QJsonArray>
#include <optional>

GenreCategoryResponseState classifyGenreCategoryResponse(const QJsonObject& reply) {
    const QJsonValue data = reply.value(QLatin1String("data"));
    if (!data.isArray()) return GenreCategoryResponseState::error;
    const QJsonValue codeValue = reply.value(QLatin1String("code"));
    std::optional<qint64> code;
    bool ok = false;
    // The code may come as a number or as text: 200, "200" and " 200 " all read as 200, while 1.5
    // does not parse and leaves the code unset.
    const QString codeText = codeValue.isDouble() ? QString::number(codeValue.toDouble(), 'g', 17) : codeValue.toString();
    const qint64 n = codeText.trimmed().toLongLong(&ok);
    if (ok) code = n;
    const bool isEmpty = data.toArray().isEmpty();
    // An unset code equals no number, so such a reply falls through to error.
    if (code == 1 || code == 200) return isEmpty ? GenreCategoryResponseState::empty : GenreCategoryResponseState::data;
    // An empty genre table arrives as code 0 with the message "error".
    if (code == 0 && isEmpty && reply.value(QLatin1String("message")).toString().trimmed().toLower() == u"error")
        return GenreCategoryResponseState::empty;
    return GenreCategoryResponseState::error;
}
