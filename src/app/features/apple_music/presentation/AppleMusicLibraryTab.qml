import QtQuick
import QtQuick.Controls
import Vessany

// The library tab: the profile's name and the five ways into the library.
Flickable {
    id: tab
    required property AppleMusicSectionController controller
    // Set by the section: the room under the content and the width its trailing side keeps free.
    property real bottomRoom: 92
    property real trailingLane: 0
    readonly property real trailingRoom: Math.max(16, trailingLane)
    objectName: "am-library-tab"
    contentHeight: content.height + 16 + bottomRoom
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    Column {
        id: content
        // The floating volume button's lane stays free on the side it stands, mirrored in Arabic.
        x: LayoutMirroring.enabled ? tab.trailingRoom : 16
        y: 16
        width: tab.width - 16 - tab.trailingRoom
        Row {
            // The column's width: a mirrored row lays the picture out from its right end.
            width: content.width
            spacing: 14
            height: 93
            Rectangle {
                width: 93; height: 93
                radius: 46.5
                color: "#48484A"
                AppleMusicGlyph { anchors.centerIn: parent; width: 46; height: 46; kind: "person"; tint: "white" }
            }
            Text {
                objectName: "am-profile-name"
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - 93 - 14
                visible: tab.controller.libraryName !== ""
                text: tab.controller.libraryName
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Item { width: 1; height: 32 }
        Column {
            width: content.width
            spacing: 12
            Repeater {
                model: tab.controller.libraryEntries
                delegate: ItemDelegate {
                    id: entry
                    required property int index
                    required property string title
                    required property var record
                    objectName: "am-library-entry-" + index
                    width: content.width
                    height: 62
                    // A delegate takes no focus of its own: each entry opens a page, so Tab stops on it.
                    focusPolicy: Qt.TabFocus
                    background: Rectangle {
                        radius: 14
                        color: entry.down ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.07)
                    }
                    contentItem: Item {
                        AppleMusicGlyph {
                            id: icon
                            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
                            width: 22; height: 22
                            kind: entry.record.icon
                            tint: tab.controller.accent
                        }
                        Text {
                            anchors { left: icon.right; leftMargin: 10; right: chevron.left; verticalCenter: parent.verticalCenter }
                            objectName: "am-library-entry-title-" + entry.index
                            text: entry.record.titleKey ? S[entry.record.titleKey] : ShellServices.uiText(entry.title, S.localeName)
                            color: "white"
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                        AppleMusicGlyph {
                            id: chevron
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            width: 18; height: 18
                            kind: "chevron"
                            tint: Qt.rgba(1, 1, 1, 0.35)
                        }
                    }
                    onClicked: tab.controller.openLibraryEntry(index)
                    FocusRing { }
                }
            }
        }
    }
}
