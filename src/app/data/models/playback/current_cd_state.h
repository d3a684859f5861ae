#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>

// State of the disc in the device's CD drive.
enum class CurrentCdState { reading, ready, noDisc, unsupportedDisc, error };

// Exact wire text ("reading", "ready", "no_disc", "unsupported_disc");
// anything else, or none, is an error.
APP_EXPORT CurrentCdState currentCdStateFromWireValue(const QJsonValue& value);
APP_EXPORT QString textOf(CurrentCdState state);
