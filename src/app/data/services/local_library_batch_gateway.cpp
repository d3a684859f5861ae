/*
 * Draws a new command id from the shared random version-4 UUID helper.
 */
#include "local_library_batch_gateway.h"
#include "local_library_batch_gateway.h"
#include "api_call_helpers.h"

namespace LocalLibraryBatchActions {
QString newCommandId() { return ApiCallHelpers::randomUuidV4(); }
}  // namespace LocalLibraryBatchActions
