#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Native open and save file dialogs.
// Registered as a stand-in until this desktop build has a real one.
class APP_EXPORT FileSelectorPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("FileSelectorPlugin"); }
    bool isAvailable() const override { return false; }
    // The chosen file, or empty when cancelled or unavailable.
    virtual QString openFile(const QString& title, const QStringList& nameFilters);
    virtual QString saveFile(const QString& title, const QString& suggestedName);
};
