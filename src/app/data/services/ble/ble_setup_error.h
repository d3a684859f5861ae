#pragma once
#include "core/result/expected.h"
#include <QString>
#include <QtGlobal>

// Why a step of the DAC's Bluetooth set-up failed. The kinds keep apart what
// callers treat differently: a request that timed out ends a list walk
// quietly, a refused FSAPI step carries a message the Wi-Fi screens translate.
struct BleSetupError {
    enum class Kind {
        Fsapi,     // a refused or failed FSAPI step; its message reaches the user
        Timeout,   // the set-up's own time-out (a reply or a poll)
        State,     // the link changed under a running step
        Format,    // a frame that cannot be read
        Platform,  // the Bluetooth central's own error
    };
    Kind kind = Kind::Platform;
    QString message;
    qint64 timeoutMs = 0;

    static BleSetupError fsapi(const QString& message) { return {Kind::Fsapi, message, 0}; }
    static BleSetupError timeout(const QString& message, qint64 ms) { return {Kind::Timeout, message, ms}; }
    static BleSetupError state(const QString& message) { return {Kind::State, message, 0}; }
    static BleSetupError format(const QString& message) { return {Kind::Format, message, 0}; }
    static BleSetupError platform(const QString& message) { return {Kind::Platform, message, 0}; }

    bool isTimeout() const { return kind == Kind::Timeout; }
    // "FsapiException: …", "TimeoutException: … (timeout: 10s)", else the message.
    QString text() const;
};

// Success without a value.
struct BleDone {};

template <class T>
using BleOutcome = Expected<T, BleSetupError>;
