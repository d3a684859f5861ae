import QtQuick
import Vessany

// A titled row: the gap above, the heading (tappable when it leads on, with a
// chevron), 12 units, then the row itself.
Column {
    id: shell
    required property Item page
    property string title
    property bool more: false
    property real topGap: 28
    property string sectionId
    default property alias content: holder.data
    property real contentHeight: 0
    readonly property real sc: page.sc
    // The floating volume button's lane at the page's trailing edge: a row that scrolls sideways ends short of it.
    readonly property real trailingLane: ShellServices.bottomChromeScopeOf(shell, shell.parent).trailingLane
    signal headingPressed()
    width: parent ? parent.width : 0
    topPadding: topGap * sc
    spacing: 12 * sc
    Item {
        objectName: "qq-section-heading-" + shell.sectionId
        width: shell.width
        height: heading.implicitHeight
        Row {
            id: heading
            // Anchored at the leading edge: an x keeps a mirrored heading at the left.
            anchors { left: parent.left; leftMargin: 20 * shell.sc }
            spacing: 4
            Text {
                width: Math.min(implicitWidth, shell.width - 60 * shell.sc)
                text: shell.title
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 18 * shell.sc
                font.weight: Font.DemiBold
            }
            Image {
                visible: shell.more
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/Vessany/assets/images/svg/qq_music_section_chevron_right.svg"
                sourceSize: Qt.size(16 * shell.sc, 16 * shell.sc)
                mirror: LayoutMirroring.enabled  // points along the reading direction
            }
        }
        PressArea { enabled: shell.more; onClicked: shell.headingPressed() }
    }
    Item {
        id: holder
        width: shell.width
        height: shell.contentHeight
    }
}
