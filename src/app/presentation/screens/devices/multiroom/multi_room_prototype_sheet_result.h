#pragma once
#include <QStringList>

enum class MultiRoomPrototypeSheetMode { create, edit };

// What the grouping sheet closes with after a successful confirm or unlink.
struct MultiRoomPrototypeSheetResult {
    bool unlinked = false;
    QStringList deviceIds;  // the confirmed selection; empty after unlinking

    static MultiRoomPrototypeSheetResult saved(const QStringList& ids) { return {false, ids}; }
    static MultiRoomPrototypeSheetResult dissolved() { return {true, {}}; }
    bool operator==(const MultiRoomPrototypeSheetResult&) const = default;
};
