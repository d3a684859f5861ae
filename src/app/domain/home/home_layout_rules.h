#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One entry of a home layout list: a section or a feature shortcut.
struct APP_EXPORT HomeLayoutEntry {
    QString id;
    bool visible = true;
    bool alwaysVisible = false;  // never stored: it comes from the defaults
    bool operator==(const HomeLayoutEntry&) const = default;
};

// The stored home layout: ordered lists of compact JSON objects, read back
// leniently (unreadable entries skipped, first of a duplicate wins, missing
// entries added from the defaults).
struct APP_EXPORT HomeLayoutRules {
    // Every section id, as declared.
    static const QStringList& sectionIds();
    // Every shortcut id, as declared; `playbackDisplay` is no default and so never kept.
    static const QStringList& shortcutIds();
    static QList<HomeLayoutEntry> defaultSections();
    static QList<HomeLayoutEntry> defaultShortcuts();

    // {"id":"recent","visible":false}, members in that order.
    static QString toStorageValue(const HomeLayoutEntry& entry);
    // None unless an object whose "id" names one of `ids` exactly and whose "visible" is a JSON boolean.
    static std::optional<HomeLayoutEntry> fromStorageValue(const QString& text, const QStringList& ids);
    static QStringList toStorage(const QList<HomeLayoutEntry>& entries);

    // Always-visible sections stay visible; a missing library goes first, others last.
    static QList<HomeLayoutEntry> sanitizeSections(const QStringList& stored);
    // Unknown ids dropped, missing ones appended; at least one stays visible.
    static QList<HomeLayoutEntry> sanitizeShortcuts(const QStringList& stored);
    // The entry at `from` moved to end at `to`; none when either is out of range or they are equal.
    static std::optional<QList<HomeLayoutEntry>> reordered(const QList<HomeLayoutEntry>& entries, int from, int to);
};
