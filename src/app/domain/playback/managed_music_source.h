#pragma once
#include "app_export.h"
#include <QString>

// The four streaming apps the player hosts and controls itself.
enum class ManagedMusicSource { kugouHifi, vsnCloudMusic, vsnAppleMusic, vsnQqMusic };

// The device app identifier of a managed source ("com.vessany.kugouhifi", ...).
APP_EXPORT QString managedMusicSourceAppId(ManagedMusicSource source);
