#include "domain/playback/play_pause_presses.h"

PlayPausePresses::Settle PlayPausePresses::settle(quint64 press, bool accepted) {
    if (press <= m_applied) return Settle::leave;  // a newer press already wrote the state
    if (accepted) {
        m_applied = press;
        return Settle::apply;
    }
    return press == m_latest ? Settle::rollBack : Settle::leave;
}
