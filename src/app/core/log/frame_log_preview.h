#pragma once
#include "app_export.h"
#include <QString>

// What a log line may show of a device frame: the first characters only,
// with the values of secret-looking keys (tokens, passwords, keys, serials)
// masked. Device frames can carry credentials and run to kilobytes.
APP_EXPORT QString frameLogPreview(const QString& frame, int maxChars = 96);
