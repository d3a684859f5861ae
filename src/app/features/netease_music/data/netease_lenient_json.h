#pragma once
#include "features/netease_music/data/netease_open_api_client.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <initializer_list>

// OpenAPI replies read leniently: a member of the wrong type reads as an empty
// map or list, a text member is its trimmed text form (numbers by their text).
namespace NetEaseLenient {
inline QJsonObject map(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }
inline QJsonArray list(const QJsonValue& v) { return v.isArray() ? v.toArray() : QJsonArray(); }
inline QString text(const QJsonValue& v) { return NetEaseOpenApiClient::asString(v); }
// The first value whose trimmed text is not empty, else empty.
inline QString firstText(std::initializer_list<QJsonValue> values) {
    for (const QJsonValue& v : values)
        if (const QString t = text(v); !t.isEmpty()) return t;
    return {};
}
// The elements of a list, each read as a map.
inline QList<QJsonObject> maps(const QJsonValue& v) {
    QList<QJsonObject> out;
    for (const QJsonValue& e : list(v)) out.append(map(e));
    return out;
}
}  // namespace NetEaseLenient
