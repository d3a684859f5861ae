import QtQuick
import QtQuick.Controls

// A list's scroll bar, shown for as long as the list scrolls: none beside a
// list that fits, where a full-height bar would only say there is nothing more.
ScrollBar {
    policy: ScrollBar.AlwaysOn
    visible: size < 1
}
