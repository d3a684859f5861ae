#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QString>
#include <QUrl>

class UrlLauncherPlugin;

// Opens app links such as spotify:// or tidal:// in the app that handles
// them on this computer. Qt cannot ask whether such an app exists; the
// desktop's URL-scheme handlers can.
class APP_EXPORT UrlSchemeLauncher {
public:
    virtual ~UrlSchemeLauncher();
    // Whether an app on this computer handles links of `url`'s scheme.
    virtual QCoro::Task<bool> canOpen(QUrl url) = 0;
    // False when nothing opened it.
    virtual bool open(const QUrl& url) = 0;
};

// The freedesktop way: `xdg-mime query default x-scheme-handler/<scheme>`
// names the handler, the URL opener starts it.
class APP_EXPORT XdgUrlSchemeLauncher : public UrlSchemeLauncher {
public:
    // `opener` may be null (nothing opens).
    explicit XdgUrlSchemeLauncher(UrlLauncherPlugin* opener) : m_opener(opener) {}
    QCoro::Task<bool> canOpen(QUrl url) override;
    bool open(const QUrl& url) override;

    static constexpr int kQueryTimeoutMs = 3'000;

private:
    UrlLauncherPlugin* m_opener;
};
