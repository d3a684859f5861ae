#pragma once
#include "app_export.h"
#include <QString>

class UiTextContext;

// The catalogue message for the step code of one network diagnostic result
// ("step3_all_timeout"); an unknown or empty code gives the general one.
APP_EXPORT QString localizeNetworkDiagnosticResult(const UiTextContext& context, const QString& step);
