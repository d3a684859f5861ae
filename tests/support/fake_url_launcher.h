#pragma once
#include "platform/url_launcher_plugin.h"
#include <QList>
#include <QUrl>

// The desktop's URL opener, with or without a browser: every link handed
// over is noted, and opens only when `opens` says so.
class FakeUrlLauncher : public UrlLauncherPlugin {
public:
    explicit FakeUrlLauncher(bool opens) : m_opens(opens) {}
    QList<QUrl> asked;

protected:
    bool openExternally(const QUrl& url) override {
        asked << url;
        return m_opens;
    }

private:
    bool m_opens;
};
