#include "data/services/ble/ble_central.h"

BleCentral::~BleCentral() = default;
