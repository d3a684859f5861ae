#pragma once
#include "app_export.h"
#include <QString>

// Writes a Base64 image the device sent (optionally behind a "data:...;base64,"
// header) to `filePath`. Undecodable or empty content writes nothing; the file
// is replaced atomically, so a failed write never leaves half an image behind
// that a later check would take for a valid one.
APP_EXPORT bool writeBase64ImageFile(const QString& filePath, const QString& base64, QString* error = nullptr);
