#pragma once
#include "app_export.h"
#include <QString>

// moving: the streaming entry resolver's last use; goes once it asks the services.
enum class ManagedMusicSource { kugouHifi, vsnCloudMusic, vsnAppleMusic, vsnQqMusic };
