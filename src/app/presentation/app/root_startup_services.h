#pragma once
#include "app_export.h"
#include "data/models/app/app_version_data.h"
#include <QCoroTask>
#include <QString>
#include <optional>

// What the root state's start-up and feedback use besides the link: the
// privacy consent, the deferred start-up work, the update check, toasts and
// catalogue texts.
class APP_EXPORT RootStartupServices {
public:
    struct UpdateOffer {
        AppVersionData data;
        bool forced = false;
    };

    virtual ~RootStartupServices() = default;

    virtual bool shouldShowConsent(bool initialDeviceSetup) = 0;
    virtual void acceptConsent() = 0;
    virtual void quit() = 0;
    // Theme, locale and slider loads plus the providers' initialize(), in that order.
    virtual void deferredStartupWork() = 0;
    virtual QCoro::Task<std::optional<UpdateOffer>> checkForUpdate() = 0;
    virtual void refreshUpdateDownloadStatus() = 0;
    virtual void showToast(QString message, qint64 ms) = 0;
    // A catalogue text by key.
    virtual QString text(QString key) const = 0;
};
