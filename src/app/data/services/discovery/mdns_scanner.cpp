#include "data/services/discovery/mdns_scanner.h"

MdnsScanner::~MdnsScanner() = default;
