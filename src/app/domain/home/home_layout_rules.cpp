#include "domain/home/home_layout_rules.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

const QStringList& HomeLayoutRules::sectionIds() {
    static const QStringList ids{"shortcuts", "apps", "recent", "albums", "artists", "library"};
    return ids;
}

const QStringList& HomeLayoutRules::shortcutIds() {
    static const QStringList ids{"favorite", "playlist", "files", "screenMirroring", "roomCalibration", "playbackDisplay",
                                 "remote"};
    return ids;
}

QList<HomeLayoutEntry> HomeLayoutRules::defaultSections() {
    return {{"library", true, true}, {"shortcuts", true, true}, {"apps", true, true},
            {"recent", true, false}, {"albums", true, false},   {"artists", true, false}};
}

QList<HomeLayoutEntry> HomeLayoutRules::defaultShortcuts() {
    return {{"favorite", true, false},        {"playlist", true, false},         {"files", true, false},
            {"screenMirroring", true, false}, {"roomCalibration", false, false}, {"remote", false, false}};
}

QString HomeLayoutRules::toStorageValue(const HomeLayoutEntry& entry) {
    // Built by hand: Qt's JSON writer sorts members, and the stored order is "id" then "visible".
    const QByteArray id = QJsonDocument(QJsonObject{{"id", entry.id}}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(id.chopped(1)) + (entry.visible ? QStringLiteral(",\"visible\":true}")
                                                              : QStringLiteral(",\"visible\":false}"));
}

std::optional<HomeLayoutEntry> HomeLayoutRules::fromStorageValue(const QString& text, const QStringList& ids) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject object = doc.object();
    const QJsonValue idValue = object.value(QLatin1String("id"));
    const QString id = idValue.isString() ? idValue.toString() : idValue.toVariant().toString();
    const QJsonValue visible = object.value(QLatin1String("visible"));
    if (!ids.contains(id) || !visible.isBool()) return std::nullopt;
    return HomeLayoutEntry{id, visible.toBool(), false};
}

QStringList HomeLayoutRules::toStorage(const QList<HomeLayoutEntry>& entries) {
    QStringList out;
    for (const HomeLayoutEntry& e : entries) out << toStorageValue(e);
    return out;
}

namespace {
// The stored entries that name a default id, first occurrence only.
QList<HomeLayoutEntry> storedEntries(const QStringList& stored, const QList<HomeLayoutEntry>& defaults) {
    QStringList ids;
    for (const HomeLayoutEntry& d : defaults) ids << d.id;
    QList<HomeLayoutEntry> taken;
    QSet<QString> seen;
    for (const QString& text : stored) {
        const auto entry = HomeLayoutRules::fromStorageValue(text, ids);
        if (!entry || seen.contains(entry->id)) continue;
        seen.insert(entry->id);
        taken << *entry;
    }
    return taken;
}
}  // namespace

QList<HomeLayoutEntry> HomeLayoutRules::sanitizeSections(const QStringList& stored) {
    const QList<HomeLayoutEntry> defaults = defaultSections();
    if (stored.isEmpty()) return defaults;
    QList<HomeLayoutEntry> result;
    for (HomeLayoutEntry entry : storedEntries(stored, defaults)) {
        const auto d = std::find_if(defaults.begin(), defaults.end(), [&](const auto& e) { return e.id == entry.id; });
        entry.alwaysVisible = d->alwaysVisible;
        entry.visible = entry.alwaysVisible || entry.visible;
        result << entry;
    }
    const auto has = [&](const QString& id) {
        return std::any_of(result.begin(), result.end(), [&](const auto& e) { return e.id == id; });
    };
    if (!has(QStringLiteral("library"))) result.prepend(defaults.first());
    for (const HomeLayoutEntry& d : defaults)
        if (!has(d.id)) result << d;
    return result;
}

QList<HomeLayoutEntry> HomeLayoutRules::sanitizeShortcuts(const QStringList& stored) {
    const QList<HomeLayoutEntry> defaults = defaultShortcuts();
    if (stored.isEmpty()) return defaults;
    QList<HomeLayoutEntry> result = storedEntries(stored, defaults);
    for (const HomeLayoutEntry& d : defaults)
        if (std::none_of(result.begin(), result.end(), [&](const auto& e) { return e.id == d.id; })) result << d;
    if (std::none_of(result.begin(), result.end(), [](const auto& e) { return e.visible; })) result.first().visible = true;
    return result;
}

std::optional<QList<HomeLayoutEntry>> HomeLayoutRules::reordered(const QList<HomeLayoutEntry>& entries, int from, int to) {
    const int n = int(entries.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return std::nullopt;
    QList<HomeLayoutEntry> out = entries;
    out.move(from, to);
    return out;
}
