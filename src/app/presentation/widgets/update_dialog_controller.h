#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <qqmlregistration.h>

// The update dialog's decisions over the manifest's version data (as a map):
// which version and notes it shows, which download entry belongs to this
// platform, and whether a forced update can only be left by quitting.
class APP_EXPORT UpdateDialogController : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // The manifest entry this build opens: macos / windows, none on Linux.
    static QString platformEntryName();

    Q_INVOKABLE static QString displayedVersion(const QVariantMap& data);
    Q_INVOKABLE static QStringList notes(const QVariantMap& data, const QString& localeName);
    // The entry's download page when it may be opened (https only), else empty.
    Q_INVOKABLE static QUrl downloadUrl(const QVariantMap& data, const QString& platform = platformEntryName());
    // A forced update with nothing to open would trap the user: offer to quit instead.
    Q_INVOKABLE static bool offersQuit(const QVariantMap& data, bool forced,
                                       const QString& platform = platformEntryName());
    // The notes box: a quarter of the screen, kept within 100..200 px.
    Q_INVOKABLE static int notesMaxHeight(int screenHeight);
    // Opens the download page in the browser; false when there is none or it failed.
    Q_INVOKABLE bool openDownloadPage(const QVariantMap& data);
    Q_INVOKABLE void quitApp();
};
