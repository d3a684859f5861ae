#pragma once
#include "app_export.h"
#include <QColor>
#include <QObject>
#include <QStringList>
#include <qqmlregistration.h>

// The decisions the shared library sheets make: which entries the song
// options sheet offers and in what order, when a choice waits for the closing
// sheet, how the details read, which name a name dialog hands back.
class APP_EXPORT LibrarySheetRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The closing sheet finishes its animation before the caller opens the next one.
    static constexpr int kNextSheetDelayMs = 250;
    static constexpr QRgb kAccent = 0xFF52C8FF;

    struct SongMenuFlags {
        bool showAddToPlaylist = true;
        bool showFavoriteAction = true;
        bool showRemoveRecentAction = false;
        bool showLibraryActions = false;
        bool showPhysicalDeleteAction = false;
        bool showPlayNextAction = true;
        bool showEditSongAction = false;
    };

    using QObject::QObject;

    static QStringList songMenuKeys(const SongMenuFlags& flags);
    // The same from QML: absent flags take their defaults.
    Q_INVOKABLE static QStringList songMenuKeysFor(const QVariantMap& flags);
    Q_INVOKABLE static int callbackDelayMs(const QString& key);
    Q_INVOKABLE static bool isDestructive(const QString& key) { return key == u"delete_local_file"; }
    // Minutes (at least two digits, no hour field) and seconds: 3,723,000 ms is "62:03".
    Q_INVOKABLE static QString formatDuration(qint64 ms);
    // The trimmed name, or empty when nothing but blanks was typed or it is too long.
    Q_INVOKABLE static QString submittedName(const QString& text, int maxLength = 0);
    // Bottom sheets take the background of the current theme (blue, white, dark).
    Q_INVOKABLE static QColor sheetColor(int theme);
    Q_INVOKABLE static QColor sheetTextColor(int theme, bool secondary);
    // The bar an open sheet may cover at most.
    Q_INVOKABLE static double sheetMaxHeight(double windowHeight) { return windowHeight * 0.85; }
    // A fixed text a caller passes in (a title, an option's label), in the user's language.
    Q_INVOKABLE static QString uiText(const QString& text, const QString& localeName);
};
