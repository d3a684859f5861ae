#pragma once
#include "platform/platform_plugin.h"
#include <QList>
#include <memory>

class NetworkInterfaceSource;
class PluginRegistrar;

// Current connectivity and its changes.
class APP_EXPORT ConnectivityPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    enum class Result { None, Wifi, Ethernet, Mobile, Vpn, Bluetooth, Other };
    Q_ENUM(Result)

    // Re-checked whenever the kernel reports a link or address change.
    explicit ConnectivityPlugin(QObject* parent = nullptr);
    // Re-checked whenever `changes` says the interfaces changed (tests give their own).
    explicit ConnectivityPlugin(std::unique_ptr<NetworkInterfaceSource> changes, QObject* parent = nullptr);
    ~ConnectivityPlugin() override;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("ConnectivityPlugin"); }

    // Never empty: {None} when there is no network.
    virtual QList<Result> checkConnectivity() const;
    // A players' network can be reached: Wi-Fi or Ethernet among the results.
    static bool hasLan(const QList<Result>& results) {
        return results.contains(Result::Wifi) || results.contains(Result::Ethernet);
    }

signals:
    void connectivityChanged(const QList<ConnectivityPlugin::Result>& results);

private:
    void recheck();
    QList<Result> m_last;
    std::unique_ptr<NetworkInterfaceSource> m_changes;
};
