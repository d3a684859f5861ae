#pragma once
#include "app_export.h"
#include <QString>

// Which "firmware too old" notice a route the player lacks leads to: the
// feature's own where the route belongs to one, else the generic one.
namespace FirmwareNoticeRules {
APP_EXPORT QString messageKeyFor(const QString& path);
}
