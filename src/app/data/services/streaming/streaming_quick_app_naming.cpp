/*
 * Answers questions about quick apps by asking the registered services' entries in registry order,
 * where the first entry with an answer wins. Lookups go one of two ways: entryOfQuickApp() finds
 * the entry that recognises a spelling, while the other methods ask each entry for a text and take
 * the first that is not empty. Both start from entries(), which builds its list anew on each call.
 */
#include "data/services/streaming/streaming_quick_app_naming.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include <algorithm>

QList<StreamingEntry*> StreamingQuickAppNaming::entries() const {
    QList<StreamingEntry*> out;
    // With no registry the list is empty, so each lookup ends in its fallback: the key unchanged,
    // false, null or an empty value.
    if (!m_registry) return out;
    for (StreamingService* service : m_registry->services())
        if (StreamingEntry* entry = service->entry()) out.append(entry);
    return out;
}

StreamingEntry* StreamingQuickAppNaming::entryOfQuickApp(const QString& canonicalName) const {
    for (StreamingEntry* entry : entries())
        if (entry->isQuickApp(canonicalName)) return entry;
    return nullptr;
}

QString StreamingQuickAppNaming::canonicalName(const QString& key) const {
    for (const StreamingEntry* entry : entries())
        if (QString own = entry->quickAppSpelling(key); !own.isEmpty()) return own;
    // A key no entry knows is returned as it came, so the result is empty only for an empty key.
    return key;
}

bool StreamingQuickAppNaming::isService(const QString& canonicalName) const {
    const QList<StreamingEntry*> all = entries();
    // Unlike serviceQuickApp(), this compares with the entry's own name exactly, so another
    // spelling is not a match. The empty name is ruled out first, as it would equal the name of an
    // entry that has no quick app.
    return !canonicalName.isEmpty() && std::any_of(all.cbegin(), all.cend(), [&](const StreamingEntry* e) {
        return e->quickAppName() == canonicalName;
    });
}

QString StreamingQuickAppNaming::serviceQuickApp(const QString& canonicalName) const {
    const StreamingEntry* entry = entryOfQuickApp(canonicalName);
    return entry ? entry->quickAppName() : QString();
}

QStringList StreamingQuickAppNaming::alwaysOffered(const QStringList& listed) const {
    QStringList out;
    for (const StreamingEntry* entry : entries()) {
        const QString own = entry->ownRowName();
        if (own.isEmpty()) continue;
        // The own row is added only if no listed name is a spelling of the entry's quick app; one
        // recognised spelling is enough to keep the service from appearing twice.
        if (std::none_of(listed.cbegin(), listed.cend(), [&](const QString& name) { return entry->isQuickApp(name); }))
            out.append(own);
    }
    return out;
}

QString StreamingQuickAppNaming::displayName(const QString& canonicalName, const QString& languageCode) const {
    for (const StreamingEntry* entry : entries())
        if (QString own = entry->quickAppDisplayName(canonicalName, languageCode); !own.isEmpty()) return own;
    return {};
}

QString StreamingQuickAppNaming::tableName(const QString& canonicalName) const {
    for (const StreamingEntry* entry : entries())
        if (QString table = entry->quickAppTableName(canonicalName); !table.isEmpty()) return table;
    return {};
}

QString StreamingQuickAppNaming::icon(const QString& canonicalName) const {
    // The first entry that recognises the name settles it, even if its icon is empty.
    const StreamingEntry* entry = entryOfQuickApp(canonicalName);
    return entry ? entry->rowIcon() : QString();
}

bool StreamingQuickAppNaming::darkTile(const QString& canonicalName) const {
    const StreamingEntry* entry = entryOfQuickApp(canonicalName);
    return entry && entry->darkTile();
}

QList<StreamingAppMapper::Row> StreamingQuickAppNaming::appRows() const { return appRowsOf(entries()); }

// Takes the entries as an argument so that it works without a registry; rows keep entry order and
// duplicates are not removed.
QList<StreamingAppMapper::Row> StreamingQuickAppNaming::appRowsOf(const QList<StreamingEntry*>& entries) {
    QList<StreamingAppMapper::Row> out;
    for (const StreamingEntry* entry : entries) out += entry->appRows();
    return out;
}

QStringList StreamingQuickAppNaming::greaterChinaOnlyAppsOf(const QList<StreamingEntry*>& entries) {
    QStringList out;
    for (const StreamingEntry* entry : entries) out += entry->greaterChinaOnlyApps();
    return out;
}
