import QtQuick
import QtQuick.Controls
import Vessany

// The detail pages' top bar: back, the title and more over a fill of the
// page's colour; pinned (the big title scrolled away) the fill and the title
// fade in over 160 ms. `moreStyle`: "image" (the whole slot reacts),
// "imageOnly" (only the image reacts), "dots" (a larger three-dots) or "none".
Item {
    id: bar
    property string title: ""
    property bool pinned: false
    property color backgroundColor: "#050505"
    property real topInset: 0
    property string moreStyle: "image"
    signal back()
    signal more()
    objectName: "netease-detail-top-bar"
    height: topInset + 52

    Rectangle {
        anchors.fill: parent
        color: bar.backgroundColor
        opacity: bar.pinned ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }
    Item {
        id: row
        y: bar.topInset
        width: parent.width
        height: 52
        // Anchored, not placed: a right-to-left window mirrors the back button to its right edge.
        Item {
            anchors.left: parent.left
            width: 58; height: 52
            NetEaseBackButton {
                objectName: "netease-detail-back"
                anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                onClicked: bar.back()
            }
        }
        Label {
            objectName: "netease-detail-bar-title"
            anchors { left: parent.left; right: parent.right; leftMargin: 58; rightMargin: 58; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignHCenter
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.pixelSize: 17
            font.bold: true
            opacity: bar.pinned ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        }
        // "imageOnly": the button is the image alone, so a pointer off it does nothing and Tab rings the image.
        Item {
            anchors.right: parent.right
            width: 58; height: 52
            AbstractButton {
                id: moreSlot
                readonly property bool imageOnly: bar.moreStyle === "imageOnly"
                objectName: "netease-detail-more"
                visible: bar.moreStyle !== "none"
                enabled: visible
                anchors { right: parent.right; rightMargin: imageOnly ? 20 : 0; verticalCenter: parent.verticalCenter }
                width: imageOnly ? glyph.width : parent.width
                height: imageOnly ? glyph.implicitHeight : parent.height
                focusPolicy: Qt.TabFocus
                padding: 0
                Accessible.name: S.more
                background: Item {}
                onClicked: bar.more()
                contentItem: Item {
                    Text {
                        id: glyph
                        anchors { right: parent.right; rightMargin: moreSlot.imageOnly ? 0 : 20; verticalCenter: parent.verticalCenter }
                        text: "\u22EF"
                        color: "white"
                        font.pixelSize: bar.moreStyle === "dots" ? 28 : 22
                        width: bar.moreStyle === "dots" ? 28 : 20
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
        }
    }
}
