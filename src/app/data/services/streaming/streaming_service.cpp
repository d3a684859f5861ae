#include "data/services/streaming/streaming_service.h"

StreamingService::~StreamingService() = default;
