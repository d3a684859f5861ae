/*
 * Builds the picked app from a reported name, stores it as JSON text and finds its name and
 * picture. of() reduces the name to a canonical key, and id, names and pictures all start from
 * that key. For names, the services' naming object is asked first, then the fixed spellings here,
 * then the shared app tables.
 */
#include "data/models/streaming/quick_app_option.h"
#include "data/models/streaming/quick_app_naming.h"
#include "core/json/ordered_json.h"
#include "domain/streaming/streaming_app_mapper.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// "My_App 2" becomes "myapp2". The Unicode option lets \s match white space beyond ASCII too.
QString quickAppPlainSpelling(const QString& name) {
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"), QRegularExpression::UseUnicodePropertiesOption);
    return name.trimmed().toLower().remove(separators);
}
}  // namespace

QuickAppOption QuickAppOption::of(QuickAppCategory category, const QString& appName, const QuickAppNaming& naming) {
    return {category, appName, canonicalAppName(appName, naming)};
}

QString QuickAppOption::canonicalAppName(const QString& name, const QuickAppNaming& naming) {
    return naming.canonicalName(quickAppPlainSpelling(name));
}

QString QuickAppOption::categoryName(QuickAppCategory category) {
    switch (category) {
    case QuickAppCategory::streaming: return QStringLiteral("streaming");
    case QuickAppCategory::apps: return QStringLiteral("apps");
    case QuickAppCategory::cloud: return QStringLiteral("cloud");
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new category lacks a case.
    return {};
}

// Searches through categoryName, so the spellings exist once. A new category must join this list
// as well, or its stored options read back as none.
std::optional<QuickAppCategory> QuickAppOption::categoryFromName(const QString& name) {
    for (QuickAppCategory c : {QuickAppCategory::streaming, QuickAppCategory::apps, QuickAppCategory::cloud})
        if (categoryName(c) == name) return c;
    return std::nullopt;
}

QString QuickAppOption::id() const { return categoryName(category) + u':' + canonicalName(); }
// An option built without of() has no key and gets the plain spelling, without the services'
// renaming.
QString QuickAppOption::canonicalName() const { return key.isEmpty() ? quickAppPlainSpelling(appName) : key; }

// The key is not written; fromStorageValue works it out again from appName with the naming object
// it is given.
QString QuickAppOption::toStorageValue() const {
    return QString::fromUtf8(OrderedJson{{QStringLiteral("category"), categoryName(category)},
                                         {QStringLiteral("appName"), appName}}
                                 .toJson());
}

std::optional<QuickAppOption> QuickAppOption::fromStorageValue(const QString& text, const QuickAppNaming& naming) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject object = doc.object();
    // Going through QVariant turns a number into text, so an appName of 12 is read as "12", while
    // a missing member gives an empty text and is refused below.
    const std::optional<QuickAppCategory> category =
        categoryFromName(object.value(u"category").toVariant().toString());
    const QString name = object.value(u"appName").toVariant().toString().trimmed();
    if (!category || name.isEmpty()) return std::nullopt;
    return of(*category, name, naming);
}

QString QuickAppOption::displayName(const QString& languageCode, const QuickAppNaming& naming) const {
    const QString key = canonicalName();
    if (QString own = naming.displayName(key, languageCode); !own.isEmpty()) return own;
    if (key == u"tidal") return QStringLiteral("TIDAL");
    if (key == u"velink") return QStringLiteral("Ve-Link");
    const QString name = mapperAppName(naming);
    return category == QuickAppCategory::cloud ? StreamingAppMapper::getNetfileAppDisplayName(name, languageCode)
                                               : StreamingAppMapper::getStreamAppDisplayName(name, languageCode, naming.appRows());
}

// These are lookup spellings and differ in case from those displayName returns: "Ve-link" here,
// "Ve-Link" on screen.
QString QuickAppOption::mapperAppName(const QuickAppNaming& naming) const {
    const QString key = canonicalName();
    if (QString table = naming.tableName(key); !table.isEmpty()) return table;
    if (key == u"tidal") return QStringLiteral("Tidal");
    if (key == u"velink") return QStringLiteral("Ve-link");
    return appName;
}

QString QuickAppOption::homeIconAsset(const QuickAppNaming& naming) const {
    if (category == QuickAppCategory::cloud) return StreamingAppMapper::getNetfileAppIcon(mapperAppName(naming));
    // Only a streaming pick asks for the service's own picture; the same name under apps goes
    // straight to the shared table.
    if (category == QuickAppCategory::streaming)
        if (QString own = naming.icon(canonicalName()); !own.isEmpty()) return own;
    return StreamingAppMapper::getStreamAppIcon(mapperAppName(naming), naming.appRows());
}

bool QuickAppOption::hasDarkTile(const QuickAppNaming& naming) const {
    const QString key = canonicalName();
    return key == u"tidal" || naming.darkTile(key);
}
