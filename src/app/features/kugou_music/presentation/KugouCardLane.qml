import QtQuick
import Vessany

// A row of cards that scrolls sideways. Past its last card it keeps the shell's
// trailing lane free, so scrolled to its end that card stands clear of the
// floating volume button.
ListView {
    id: lane
    readonly property real trailingRoom: ShellServices.bottomChromeScopeOf(lane, lane.parent).trailingLane
    orientation: ListView.Horizontal
    spacing: 12
    clip: true
    leftMargin: LayoutMirroring.enabled ? trailingRoom : 0
    rightMargin: LayoutMirroring.enabled ? 0 : trailingRoom
}
