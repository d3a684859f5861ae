#pragma once
#include "app_export.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

// The lenient readers every Kugou record goes through: alias keys (the first
// present non-null one wins, even when blank), lists found at any depth under
// known keys, cover URLs and the seven quality labels. None of them fails.
struct APP_EXPORT KugouValueReaders {
    static QString asString(const QJsonValue& v);
    static qint64 asInt(const QJsonValue& v);
    static bool asBool(const QJsonValue& v);
    static QJsonObject asMap(const QJsonValue& v);
    static QList<QJsonObject> asListOfMaps(const QJsonValue& v);
    static QStringList asFlexibleStringList(const QJsonValue& v);

    static std::optional<QJsonValue> firstValue(const QJsonObject& map, const QStringList& keys);
    static QString readString(const QJsonObject& map, const QStringList& keys);
    static qint64 readInt(const QJsonObject& map, const QStringList& keys);
    static bool readBool(const QJsonObject& map, const QStringList& keys);
    static QStringList readStringList(const QJsonObject& map, const QStringList& keys);
    // `b`'s entries win.
    static QJsonObject mergeMaps(const QJsonObject& a, const QJsonObject& b);
    // The nested object under the first present of `nestedKeys`, with the item's own keys laid over it.
    static QJsonObject flatten(const QJsonObject& item, const QStringList& nestedKeys);

    static QList<QJsonObject> extractNestedListOfMaps(const QJsonValue& v, const QStringList& keys);
    static QList<QJsonObject> extractFirstNonEmptyListOfMaps(const QJsonObject& map, const QStringList& keys);
    static qint64 extractSearchTotal(const QJsonObject& map, qint64 fallback);

    // The first value whose text is not blank, trimmed; empty when none.
    static QString firstNonEmpty(std::initializer_list<QJsonValue> values);
    // The player's success codes: 1 or 200, as a number or as text.
    static bool isSuccessCode(const QJsonValue& v);

    static QString normalizeImage(const QString& url);
    static QString normalizeQualityLabel(const QString& raw);
    static int qualityLabelRank(const QString& raw);
    static QString resolvePreferredQualityLabel(const QJsonObject& item, const QStringList& fallbacks = {});
};
