#pragma once
#include "app_export.h"
#include <QString>

// The three quality badges.
enum class ThirdPartyQualityIcon { standard, lossless, master };

// "assets/images/icon_<name>.png".
APP_EXPORT QString thirdPartyQualityIconAsset(ThirdPartyQualityIcon icon);
