/*
 * Holds the out-of-line destructor and moc code of the central.
 */
#include "data/services/ble/ble_central.h"

BleCentral::~BleCentral() = default;
#include "moc_ble_central.cpp"
