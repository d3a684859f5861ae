/*
 * Scripts the network half of set-up: every coroutine appends a line to `calls` and finishes
 * without suspending, answering from the public fields. A test sets those fields first and then
 * compares `calls` to check the order of steps.
 */
#pragma once
#include "presentation/screens/dac_setup/dac_setup_hand_over.h"
#include <QStringList>

// The LAN side of a DAC's set-up, scripted by the test: every call is logged.
class FakeDacSetupHandOver : public DacSetupHandOver {
public:
    std::optional<Ready> ready;
    bool registers = true;
    QString connectError;
    QStringList calls;
    std::optional<QString> registeredWith;

    QCoro::Task<std::optional<Ready>> waitUntilReady(std::optional<QString> ip, QString bleName) override {
        calls << "ready " + ip.value_or("-") + " " + bleName;
        co_return ready;
    }
    QCoro::Task<std::optional<QString>> registerDac(BleDevice, std::optional<QString> address, QString model,
                                                    std::optional<int> port, std::optional<QString>, QString ssid) override {
        calls << QString("register %1 %2 %3 %4").arg(address.value_or("-"), model).arg(port.value_or(0)).arg(ssid);
        registeredWith = address;
        // With `registers` false the answer is nullopt, yet `registeredWith` already holds the
        // address asked for.
        co_return registers ? address : std::nullopt;
    }
    QCoro::Task<> reloadConfiguredDacs() override {
        calls << "reload";
        co_return;
    }
    QCoro::Task<> releaseConnectedPlayer() override {
        calls << "release player";
        co_return;
    }
    QCoro::Task<BleOutcome<BleDone>> connectRegisteredDac() override {
        calls << "connect";
        // Tests isNull, not isEmpty: an empty but non-null text still gives a failure, and only a
        // null QString means success.
        if (!connectError.isNull()) co_return BleOutcome<BleDone>::failure(BleSetupError::platform(connectError));
        co_return BleOutcome<BleDone>::success({});
    }
};
