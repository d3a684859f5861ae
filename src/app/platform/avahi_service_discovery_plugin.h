#pragma once
#include "platform/service_discovery_plugin.h"
#include <QHash>
#include <memory>

// DNS-SD browsing through avahi-daemon, on the app's own event loop (the
// client's poll runs on socket notifiers and timers). Without a running
// daemon startBrowse fails at once and the caller carries on without it.
class APP_EXPORT AvahiServiceDiscoveryPlugin : public ServiceDiscoveryPlugin {
    Q_OBJECT
public:
    explicit AvahiServiceDiscoveryPlugin(QObject* parent = nullptr);
    ~AvahiServiceDiscoveryPlugin() override;
    bool isAvailable() const override { return true; }

    bool startBrowse(const QString& serviceType) override;
    void refreshBrowse(const QString& serviceType) override;
    void stopBrowse(const QString& serviceType) override;

    struct Private;

private:
    std::unique_ptr<Private> d;
};
