#pragma once
#include "platform/platform_plugin.h"
#include <QList>

class PluginRegistrar;
class QTimer;

// Current connectivity and its changes.
class APP_EXPORT ConnectivityPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    enum class Result { None, Wifi, Ethernet, Mobile, Vpn, Bluetooth, Other };
    Q_ENUM(Result)

    explicit ConnectivityPlugin(QObject* parent = nullptr);
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("ConnectivityPlugin"); }

    // Never empty: {None} when there is no network.
    virtual QList<Result> checkConnectivity() const;

signals:
    void connectivityChanged(const QList<ConnectivityPlugin::Result>& results);

private:
    void poll();
    QList<Result> m_last;
    QTimer* m_pollTimer = nullptr;
};
