/*
 * Forwards each call of the two Devices gateways to another instance held in `inner`, so that a
 * derived struct only has to write the calls it wants to script. Calls pass one way: when `inner`
 * calls its own methods it does not come back through the wrapper, so an override of
 * currentOnline() is seen by the screen but not by the real gateway's probe().
 */
#pragma once
#include "presentation/screens/devices/device_screen_gateways.h"

// Pieces of the Devices screens' services that pass every call to the real
// one (`inner`); a screen test derives and overrides the few it scripts.
struct DelegatingConnectionGateway : DeviceConnectionGateway {
    // Not owned, and null until the test sets it; it must be set before the first forwarded call
    // and outlive the last one.
    DeviceConnectionGateway* inner = nullptr;
    std::optional<ServiceInfo> currentDevice() const override { return inner->currentDevice(); }
    bool currentOnline() const override { return inner->currentOnline(); }
    bool sessionBusy() const override { return inner->sessionBusy(); }
    bool manualConnectBusy() const override { return inner->manualConnectBusy(); }
    // No coroutine of its own: it hands back the task `inner` made. The device was taken by value,
    // so it can be moved on without touching the caller's copy.
    QCoro::Task<bool> connectDevice(ServiceInfo d, CancelToken h) override { return inner->connectDevice(std::move(d), h); }
    QCoro::Task<bool> connectAddress(QString a, CancelToken h) override { return inner->connectAddress(std::move(a), h); }
    QCoro::Task<bool> switchToDevice(ServiceInfo d) override { return inner->switchToDevice(std::move(d)); }
    QCoro::Task<> disconnect() override { return inner->disconnect(); }
    QCoro::Task<bool> restartDevice(ServiceInfo d) override { return inner->restartDevice(std::move(d)); }
    QCoro::Task<bool> standbyDevice(ServiceInfo d) override { return inner->standbyDevice(std::move(d)); }
    QString failureReason() const override { return inner->failureReason(); }
    QString describeFailure(const QString& reason, int sheetRetries) const override {
        return inner->describeFailure(reason, sheetRetries);
    }
    std::optional<QString> localAddress() const override { return inner->localAddress(); }
    bool loopbackIsLan() const override { return inner->loopbackIsLan(); }
    // `isCurrent` and `local` are the caller's values, passed on unchanged and not looked up again
    // here.
    QCoro::Task<bool> probe(ServiceInfo d, bool isCurrent, std::optional<QString> local) override {
        return inner->probe(std::move(d), isCurrent, std::move(local));
    }
    QCoro::Task<QList<NetworkDiagnosticResult>> diagnose(ServiceInfo d) override { return inner->diagnose(std::move(d)); }
};

struct DelegatingDacGateway : DacGateway {
    // The same terms as for the connection gateway: set before use, never deleted here.
    DacGateway* inner = nullptr;
    bool connectedTo(const ServiceInfo& e) const override { return inner->connectedTo(e); }
    bool connecting() const override { return inner->connecting(); }
    QCoro::Task<bool> connect(ServiceInfo e) override { return inner->connect(std::move(e)); }
    QCoro::Task<> disconnect(ServiceInfo e) override { return inner->disconnect(std::move(e)); }
    QCoro::Task<> disconnectCurrent() override { return inner->disconnectCurrent(); }
    QCoro::Task<Outcome<>> remove(ServiceInfo e) override { return inner->remove(std::move(e)); }
    QString errorText() const override { return inner->errorText(); }
    bool lanActive() const override { return inner->lanActive(); }
    QCoro::Task<std::optional<QString>> wifiName() override { return inner->wifiName(); }
};
