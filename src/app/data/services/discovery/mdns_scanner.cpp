/*
 * Anchors the destructor and the moc output of the scanner interface in one translation unit.
 */
#include "data/services/discovery/mdns_scanner.h"

MdnsScanner::~MdnsScanner() = default;
#include "moc_mdns_scanner.cpp"
