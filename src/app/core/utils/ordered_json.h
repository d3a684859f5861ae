#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// A JSON object that keeps its keys in insertion order when written
// (QJsonDocument sorts them). A key set twice keeps its first position.
class APP_EXPORT OrderedJson {
public:
    OrderedJson& set(const QString& key, const QJsonValue& value);
    bool contains(const QString& key) const;
    QJsonValue value(const QString& key) const;
    const QList<QPair<QString, QJsonValue>>& items() const { return m_items; }
    QByteArray toJson() const;

private:
    QList<QPair<QString, QJsonValue>> m_items;
};
