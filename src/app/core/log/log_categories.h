#pragma once
#include "app_export.h"
#include <QLoggingCategory>

// One category per area, so a user can filter the log with QT_LOGGING_RULES
// (e.g. "vessany.deviceapi.debug=false"). Line texts keep their [Tag] prefix.
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcLog)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcCore)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcDeviceApi)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcRealtime)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcSession)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcLibrary)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcMediaSync)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcLyrics)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcSupport)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcDatabase)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcModels)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcData)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcStreaming)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcUi)
APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcApp)

// What an image provider answers for a picture it gave none for, once its
// own line has said why (a refused address, a failed fetch). Qt Quick's Image
// repeats the answer as a warning at every image that asked; the log's
// handler drops that repeat.
inline constexpr char kPictureAlreadyLogged[] = "no artwork";
