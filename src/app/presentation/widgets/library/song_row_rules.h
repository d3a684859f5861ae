#pragma once
#include "app_export.h"
#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <qqmlregistration.h>

// What a song row shows: when its title takes the accent, which tags and
// buttons appear, how its album reads.
class APP_EXPORT SongRowRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // An `isPlaying` the caller gives (true or false) wins over the playback state's verdict.
    Q_INVOKABLE static bool titleAccented(const QVariant& isPlaying, bool isCurrent, bool isPreparing);
    // Every format tag and chip spells the format one way, in lower case: "flac", "m4a".
    Q_INVOKABLE static QString formatTag(const QString& format) { return format.trimmed().toLower(); }
    Q_INVOKABLE static QString badgeTag(const QString& badge) { return badge.trimmed(); }
    Q_INVOKABLE static bool showsFavoriteButton(bool selectionMode, bool hasFavoriteAction) {
        return !selectionMode && hasFavoriteAction;
    }
    Q_INVOKABLE static bool showsMoreButton(bool selectionMode) { return !selectionMode; }
    Q_INVOKABLE static bool isFavorite(const QVariant& value) { return value.isValid() && value.toInt() == 1; }
    // The album, or the catalogue's unknown-album text, in the given locale.
    Q_INVOKABLE static QString albumText(const QString& album, const QString& localeName);
    // The artist, or the catalogue's unknown-artist text for an empty or placeholder one.
    Q_INVOKABLE static QString artistText(const QString& artist, const QString& localeName);
    Q_INVOKABLE static QColor secondaryIconColor(int theme);
    // The non-empty runs joined by `separator`, each isolated (FSI … PDI), so a
    // Latin name, a number and an Arabic word keep their own order in either direction.
    // Isolated runs leave the line no direction of its own, so it is marked with the
    // reading direction: in Arabic the first run stands at the right.
    Q_INVOKABLE static QString joinRuns(const QStringList& runs, const QString& separator, bool rightToLeft);
    // The same in the application's direction.
    Q_INVOKABLE static QString joinRuns(const QStringList& runs, const QString& separator);
    // A path or address isolated to read left to right in a line of either
    // direction (LRI … PDI): in Arabic its leading "/" would otherwise move to its end.
    Q_INVOKABLE static QString leftToRight(const QString& text);
};
