#include "core/net/network_manager_properties.h"

NetworkManagerProperties::~NetworkManagerProperties() = default;
