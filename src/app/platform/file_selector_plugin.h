#pragma once
#include "platform/platform_plugin.h"
#include <QCoroTask>
#include <QStringList>

class PluginRegistrar;

// The desktop's file-open dialog, over the app's window. Only a widgets
// application can show it; elsewhere it is unavailable and callers ask for a
// path instead.
class APP_EXPORT FileSelectorPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("FileSelectorPlugin"); }
    bool isAvailable() const override;
    // The chosen file, or empty when cancelled or unavailable. The dialog does
    // not run an event loop of its own: the caller awaits the choice.
    virtual QCoro::Task<QString> openFile(QString title, QStringList nameFilters);
};
