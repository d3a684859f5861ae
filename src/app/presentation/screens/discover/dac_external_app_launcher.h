#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class UrlSchemeLauncher;

// Opens the outside music apps a DAC plays from (Spotify, TIDAL) on this
// computer, and their web pages. With no launcher nothing opens.
class APP_EXPORT DacExternalAppLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QUrl kSpotifyStore{QStringLiteral("https://www.spotify.com/download/linux/")};
    static inline const QUrl kSpotifyConnect{QStringLiteral("https://www.spotify.com/connect/")};

    explicit DacExternalAppLauncher(UrlSchemeLauncher* launcher, QObject* parent = nullptr);
    static DacExternalAppLauncher* create(QQmlEngine*, QJSEngine*);

    // "spotify://", failing that "spotify:", has an app here.
    QCoro::Task<bool> isSpotifyInstalled();
    // "spotify://" (or "tidal://"), failing that the bare "spotify:" ("tidal:").
    bool openSpotify();
    bool openSpotifyStore();
    bool openSpotifyConnect();
    Q_INVOKABLE bool openTidal();

private:
    bool open(const QUrl& url);
    UrlSchemeLauncher* m_launcher;
};
