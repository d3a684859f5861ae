#pragma once
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// JSON fixtures written inline: J({"a": 1}) is the text {"a":1}. Raw string
// literals would be simpler, but moc misreads those holding "#" or "//".
#define J(...) #__VA_ARGS__

inline QJsonObject jsonObject(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
inline QJsonObject jsonObject(const QString& text) { return jsonObject(text.toUtf8()); }
// A literal would convert to both of the above.
inline QJsonObject jsonObject(const char* text) { return jsonObject(QByteArray(text)); }
inline QJsonValue jsonValue(const QByteArray& text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}
