#pragma once
#include <QString>

// Whether an album or an artist collection is addressed.
enum class LocalCollectionScope { album, artist };

inline QString textOf(LocalCollectionScope scope) {
    return scope == LocalCollectionScope::album ? QStringLiteral("LocalCollectionScope.album")
                                                : QStringLiteral("LocalCollectionScope.artist");
}
