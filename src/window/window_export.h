/*
 * Exports marked symbols while the library is built, imports them elsewhere.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(WINDOW_LIBRARY)
#define WINDOW_EXPORT Q_DECL_EXPORT
#else
#define WINDOW_EXPORT Q_DECL_IMPORT
#endif
