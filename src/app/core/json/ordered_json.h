#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <initializer_list>

// The one writer of JSON objects whose keys keep the order they were set in
// (QJsonDocument sorts them; device commands and stored entries need theirs).
// A key set twice keeps its first position and takes the last value. Nested
// objects and lists are written compact, as QJsonDocument writes them.
class APP_EXPORT OrderedJson {
public:
    using Member = QPair<QString, QJsonValue>;

    OrderedJson() = default;
    OrderedJson(std::initializer_list<Member> members);

    OrderedJson& set(const QString& key, const QJsonValue& value);
    // A nested object that keeps its own order when written; value() and
    // items() see it as a plain object.
    OrderedJson& set(const QString& key, const OrderedJson& nested);
    // A nested list of ordered objects, each keeping its own order.
    OrderedJson& set(const QString& key, const QList<OrderedJson>& list);
    bool contains(const QString& key) const;
    QJsonValue value(const QString& key) const;
    const QList<Member>& items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }
    QByteArray toJson() const;
    // A list of ordered objects, compact: "[{...},{...}]".
    static QByteArray listToJson(const QList<OrderedJson>& objects);

private:
    QJsonObject toObject() const;

    QList<Member> m_items;
    QHash<QString, QByteArray> m_nestedText;  // written in place of the member's value
};
