#pragma once
#include "core/common/loaded_library.h"
#include "platform/platform_plugin.h"
#include <memory>

class BleCentral;
class PluginRegistrar;

// Bluetooth LE central for DAC set-up: Qt Bluetooth over BlueZ (QtBleCentral),
// a library of its own beside the App library, loaded when first asked.
class APP_EXPORT BluetoothLePlugin : public PlatformPlugin {
    Q_OBJECT
public:
    explicit BluetoothLePlugin(const QString& libraryPath = QStringLiteral("libVessanyBluetooth.so"),
                               QObject* parent = nullptr);
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("BluetoothLePlugin"); }
    // The machine has a Bluetooth adapter (loads the library).
    bool isAvailable() const override;
    QString libraryPath() const { return m_library.path(); }
    // The machine's central; null when the library cannot be loaded.
    std::unique_ptr<BleCentral> createCentral();

private:
    mutable LoadedLibrary m_library;
};
