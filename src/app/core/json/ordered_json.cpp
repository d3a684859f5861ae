/*
 * Keeps members in a list in the order they were set and joins them into compact JSON by hand. A
 * nested ordered object or list is held twice: as a plain value for lookup, and as finished text
 * in m_nestedText, which toJson() prefers. The set() overloads keep the two in step.
 */
#include "core/json/ordered_json.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray scalarJson(const QJsonValue& value) {
    // One-element array as the writer for scalars: "[x]" without the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the value 5 the wrapped text is "[5]", three bytes, so one byte from index 1 is kept.
    return wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace

OrderedJson::OrderedJson(std::initializer_list<Member> members) {
    for (const Member& member : members) set(member.first, member.second);
}

OrderedJson& OrderedJson::set(const QString& key, const QJsonValue& value) {
    // Drops the text of an earlier nested value, which toJson() would otherwise write instead of
    // the new one. The nested overloads depend on this: they call this one first and insert their
    // text afterwards.
    m_nestedText.remove(key);
    for (auto& item : m_items) {
        if (item.first == key) {
            item.second = value;
            return *this;
        }
    }
    m_items.append({key, value});
    return *this;
}

OrderedJson& OrderedJson::set(const QString& key, const OrderedJson& nested) {
    set(key, QJsonValue(nested.toObject()));
    // The text is a snapshot, so later changes to nested do not show up here.
    m_nestedText.insert(key, nested.toJson());
    return *this;
}

OrderedJson& OrderedJson::set(const QString& key, const QList<OrderedJson>& list) {
    QJsonArray array;
    for (const OrderedJson& item : list) array.append(item.toObject());
    set(key, QJsonValue(array));
    m_nestedText.insert(key, listToJson(list));
    return *this;
}

QJsonObject OrderedJson::toObject() const {
    QJsonObject object;
    for (const auto& [key, value] : m_items) object.insert(key, value);
    return object;
}

bool OrderedJson::contains(const QString& key) const {
    for (const auto& item : m_items)
        if (item.first == key) return true;
    return false;
}

QJsonValue OrderedJson::value(const QString& key) const {
    for (const auto& item : m_items)
        if (item.first == key) return item.second;
    // Undefined tells a missing key from one set to null.
    return QJsonValue(QJsonValue::Undefined);
}

QByteArray OrderedJson::toJson() const {
    QByteArray out = "{";
    bool first = true;
    for (const auto& [key, value] : m_items) {
        if (!first) out += ',';
        first = false;
        const auto nested = m_nestedText.constFind(key);
        // The key goes through scalarJson() as well, which adds its quotes and escapes.
        out += scalarJson(key) + ':' + (nested != m_nestedText.cend() ? *nested : scalarJson(value));
    }
    return out + '}';
}

QByteArray OrderedJson::listToJson(const QList<OrderedJson>& objects) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (i > 0) out += ',';
        out += objects.at(i).toJson();
    }
    return out + ']';
}
