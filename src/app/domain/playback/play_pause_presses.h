#pragma once
#include "app_export.h"
#include <QtGlobal>

// Play/pause presses may overlap, and the player answers each in its own
// time. An accepted answer writes the state unless a newer press already
// did; a refusal puts the old state back only for the newest press. An older
// press's refusal writes nothing, so it neither rolls back what a newer press
// set nor arms the command lock.
class APP_EXPORT PlayPausePresses {
public:
    enum class Settle {
        apply,     // accepted: write the new playing state
        rollBack,  // refused: put back the state from before the press
        leave,     // a newer press owns the state: write nothing
    };

    // A new press; its number is passed back to settle().
    quint64 begin() { return ++m_latest; }
    Settle settle(quint64 press, bool accepted);

private:
    quint64 m_latest = 0;
    quint64 m_applied = 0;
};
