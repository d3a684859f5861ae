#include "data/models/streaming/quick_app_option.h"
#include "core/json/ordered_json.h"
#include "domain/streaming/streaming_app_mapper.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

QString QuickAppOption::canonicalAppName(const QString& name) {
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"), QRegularExpression::UseUnicodePropertiesOption);
    QString key = name.trimmed().toLower().remove(separators);
    // The player also reports Kugou HiFi under its brand name.
    if (((key.contains(u"kugou") || key.contains(u"酷狗")) && key.contains(u"hifi")) || key == u"rodazovav")
        return QStringLiteral("kugou_hifi");
    return key;
}

QString QuickAppOption::categoryName(QuickAppCategory category) {
    switch (category) {
    case QuickAppCategory::streaming: return QStringLiteral("streaming");
    case QuickAppCategory::apps: return QStringLiteral("apps");
    case QuickAppCategory::cloud: return QStringLiteral("cloud");
    }
    return {};
}

std::optional<QuickAppCategory> QuickAppOption::categoryFromName(const QString& name) {
    for (QuickAppCategory c : {QuickAppCategory::streaming, QuickAppCategory::apps, QuickAppCategory::cloud})
        if (categoryName(c) == name) return c;
    return std::nullopt;
}

QString QuickAppOption::id() const { return categoryName(category) + u':' + canonicalName(); }

QString QuickAppOption::toStorageValue() const {
    return QString::fromUtf8(OrderedJson{{QStringLiteral("category"), categoryName(category)},
                                         {QStringLiteral("appName"), appName}}
                                 .toJson());
}

std::optional<QuickAppOption> QuickAppOption::fromStorageValue(const QString& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject object = doc.object();
    const std::optional<QuickAppCategory> category =
        categoryFromName(object.value(u"category").toVariant().toString());
    const QString name = object.value(u"appName").toVariant().toString().trimmed();
    if (!category || name.isEmpty()) return std::nullopt;
    return QuickAppOption{*category, name};
}

QString QuickAppOption::displayName(const QString& languageCode) const {
    const QString key = canonicalName();
    if (key == u"kugou_hifi") return QStringLiteral("RODAZ OVAV");
    if (key == u"tidal") return QStringLiteral("TIDAL");
    if (key == u"velink") return QStringLiteral("Ve-Link");
    if (key == u"qq音乐hd" || key == u"qq音乐")
        return languageCode.startsWith(u"zh") ? QStringLiteral("QQ音乐") : QStringLiteral("QQ Music");
    return category == QuickAppCategory::cloud ? StreamingAppMapper::getNetfileAppDisplayName(mapperAppName(), languageCode)
                                               : StreamingAppMapper::getStreamAppDisplayName(mapperAppName(), languageCode);
}

QString QuickAppOption::mapperAppName() const {
    const QString key = canonicalName();
    if (key == u"applemusic") return QStringLiteral("Apple Music");
    if (key == u"kugou_hifi") return QStringLiteral("酷狗HIFI");
    if (key == u"tidal") return QStringLiteral("Tidal");
    if (key == u"velink") return QStringLiteral("Ve-link");
    if (key == u"qq音乐hd") return QStringLiteral("QQ音乐HD");
    if (key == u"qq音乐") return QStringLiteral("QQ音乐");
    return appName;
}

QString QuickAppOption::homeIconAsset() const {
    if (category == QuickAppCategory::cloud) return StreamingAppMapper::getNetfileAppIcon(mapperAppName());
    if (category == QuickAppCategory::streaming && canonicalName() == u"applemusic")
        return QStringLiteral("assets/images/third_party/icon_apple_discover_logo.svg");
    return StreamingAppMapper::getStreamAppIcon(mapperAppName());
}
