/*
 * Defines the logging category that the start-up code writes to.
 */
#include "window/start_log.h"

Q_LOGGING_CATEGORY(lcStart, "vessany.start")
