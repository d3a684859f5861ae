#pragma once
#include "platform/url_scheme_launcher.h"
#include <QCoroSignal>
#include <QObject>
#include <QSet>
#include <QStringList>

// A computer with the handlers the test installs. Checks wait until the test
// answers them when `holdChecks` is set.
class FakeUrlSchemeLauncher : public QObject, public UrlSchemeLauncher {
    Q_OBJECT
public:
    QSet<QString> handledSchemes;  // lower case
    bool opens = true;             // whether a handled link actually opens
    QSet<QString> refused;         // links that fail although their scheme is handled
    bool holdChecks = false;
    QStringList checked;
    QStringList opened;

    QCoro::Task<bool> canOpen(QUrl url) override {
        checked << url.toString();
        while (holdChecks) co_await qCoro(this, &FakeUrlSchemeLauncher::released);
        co_return handledSchemes.contains(url.scheme().toLower()) && !refused.contains(url.toString());
    }
    bool open(const QUrl& url) override {
        const bool ok = opens && !refused.contains(url.toString()) &&
                        (handledSchemes.contains(url.scheme().toLower()) || url.scheme() == u"https");
        if (ok) opened << url.toString();
        return ok;
    }
    void release() {
        holdChecks = false;
        emit released();
    }

signals:
    void released();
};
