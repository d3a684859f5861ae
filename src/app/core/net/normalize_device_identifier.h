#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The one rule by which a device serial or identifier is cleaned before it
// is stored or compared: trimmed; placeholders ("sn", "null", "unknown", ...)
// and empty text are no identifier; twelve hex digits, with or without ":"
// or "-", become the upper-case MAC form "AA:BB:CC:DD:EE:FF"; anything else
// comes back trimmed and otherwise unchanged.
APP_EXPORT std::optional<QString> normalizeDeviceIdentifier(const QString& value);
