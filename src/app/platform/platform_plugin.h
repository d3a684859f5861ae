#pragma once
#include "app_export.h"
#include <QObject>
#include <QString>

// One native facility the app reaches through the plug-in registry. A
// facility this machine lacks is registered as a stand-in whose
// isAvailable() is false; callers degrade instead of failing.
class APP_EXPORT PlatformPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PlatformPlugin() override;
    // The key it is registered under (the registrar's name).
    virtual QString pluginName() const = 0;
    virtual bool isAvailable() const { return true; }
};
