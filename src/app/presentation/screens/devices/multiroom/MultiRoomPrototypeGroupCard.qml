import QtQuick
import QtQuick.Controls
import Vessany

// The current player while it leads a group: its actions, what it plays, the
// group volume and, expanded, every member with its own volume. Holds no state:
// every value comes from the caller and every action goes back to it.
Rectangle {
    id: card
    objectName: "multi_room_group_card"
    property string deviceName
    property var linkedDevices: []
    property string memberCountText
    property int groupVolumeDb: 0
    property bool isExpanded: false
    property string trackTitle
    property string trackSubtitle
    property string artworkSource
    property string artworkFallback
    property bool light: false
    signal linkTapped()
    signal expandedChangeRequested(bool expanded)
    signal groupVolumeMoved(int db)
    signal peerVolumeMoved(string deviceId, int db)
    signal settingsTapped()
    signal moreTapped()
    readonly property color contentColor: light ? "black" : "white"
    readonly property color secondaryColor: light ? "#6B7280" : "#A3AAB8"

    implicitHeight: Math.max(225, body.implicitHeight + 28)
    radius: 14
    color: ThemeProvider.surfaceAltColor
    border.color: "#26FFFFFF"
    border.width: 1
    clip: true
    Behavior on implicitHeight {
        NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1] }
    }

    Column {
        id: body
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
        spacing: 12

        Item {
            width: parent.width
            height: 28
            Image {
                width: 73; height: 28
                source: "qrc:/Vessany/assets/images/multiroom_prototype/device.svg"
                sourceSize: Qt.size(146, 56)
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
            }
            Row {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 12
                MultiRoomPrototypeLinkButton { tint: card.contentColor; onClicked: card.linkTapped() }
                AbstractButton {
                    objectName: "multi_room_settings_button"
                    width: 24; height: 24
                    Accessible.role: Accessible.Button
                    Accessible.name: S.deviceSettings
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: S.deviceSettings
                    contentItem: MultiRoomTintedIcon {
                        source: "qrc:/Vessany/assets/images/multiroom_prototype/device-settings.svg"
                        tint: card.contentColor
                    }
                    background: Item {}
                    onClicked: card.settingsTapped()
                }
                AbstractButton {
                    objectName: "multi_room_more_button"
                    width: 24; height: 24
                    Accessible.role: Accessible.Button
                    Accessible.name: S.more
                    contentItem: MultiRoomTintedIcon {
                        source: "qrc:/Vessany/assets/images/multiroom_prototype/more.svg"
                        tint: card.contentColor
                    }
                    background: Item {}
                    onClicked: card.moreTapped()
                }
            }
        }

        Row {
            width: parent.width
            spacing: 8
            Text {
                objectName: "multi_room_device_name"
                width: Math.min(implicitWidth, parent.width - pill.width - 8)
                anchors.verticalCenter: parent.verticalCenter
                text: card.deviceName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: card.contentColor
                font.pixelSize: 17; font.bold: true
            }
            Rectangle {
                id: pill
                anchors.verticalCenter: parent.verticalCenter
                width: countText.implicitWidth + 16; height: 20; radius: 10
                color: Qt.rgba(card.contentColor.r, card.contentColor.g, card.contentColor.b, 0.14)
                Text {
                    id: countText
                    objectName: "multi_room_linked_count"
                    anchors.centerIn: parent
                    text: card.memberCountText
                    color: card.contentColor
                    font.pixelSize: 11
                }
            }
        }

        Item {
            width: parent.width
            height: 60
            Rectangle {
                id: artworkBox
                width: 60; height: 60; radius: 8
                color: "#262B33"
                clip: true
                layer.enabled: true
                layer.effect: RoundedLayerMask { radius: artworkBox.radius }
                Image {
                    id: artwork
                    objectName: "multi_room_track_artwork"
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    sourceSize: Qt.size(120, 120)
                    source: "qrc:/Vessany/assets/images/multiroom_prototype/album.svg"
                }
                // A new cover replaces the shown one only once it has loaded.
                Image {
                    id: incoming
                    visible: false
                    sourceSize: Qt.size(120, 120)
                    source: card.artworkSource
                    onStatusChanged: {
                        if (status === Image.Ready) artwork.source = source
                        else if (status === Image.Error && card.artworkFallback !== "" && source != card.artworkFallback) source = card.artworkFallback
                    }
                    onSourceChanged: if (source == "") artwork.source = "qrc:/Vessany/assets/images/multiroom_prototype/album.svg"
                }
            }
            Column {
                anchors { left: artworkBox.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 4
                Text {
                    objectName: "multi_room_track_title"
                    width: parent.width
                    text: card.trackTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: card.contentColor
                    font.pixelSize: 14; font.weight: Font.Medium
                }
                Text {
                    objectName: "multi_room_track_subtitle"
                    width: parent.width
                    text: card.trackSubtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: card.secondaryColor
                    font.pixelSize: 12
                }
            }
        }

        Item {
            width: parent.width
            height: 32
            MultiRoomPrototypeVolume {
                anchors { left: parent.left; right: expandButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                volumeDb: card.groupVolumeDb
                label: S.multiRoomGroupVolume
                tint: card.contentColor
                onMoved: db => card.groupVolumeMoved(db)
            }
            AbstractButton {
                id: expandButton
                objectName: "multi_room_expand_button"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 28; height: 28
                checkable: false
                Accessible.role: Accessible.Button
                Accessible.name: card.isExpanded ? S.multiRoomCollapseDevices : S.multiRoomExpandDevices
                Accessible.checkable: true
                Accessible.checked: card.isExpanded
                contentItem: MultiRoomTintedIcon {
                    objectName: "multi_room_chevron_svg"
                    source: "qrc:/Vessany/assets/images/multiroom_prototype/chevron-down.svg"
                    tint: card.contentColor
                    rotation: card.isExpanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: 200 } }
                }
                background: Item {}
                onClicked: card.expandedChangeRequested(!card.isExpanded)
            }
        }

        Column {
            objectName: "multi_room_linked_secondary_devices"
            width: parent.width
            visible: card.isExpanded
            spacing: 10
            Rectangle { width: parent.width; height: 1; color: Qt.rgba(card.contentColor.r, card.contentColor.g, card.contentColor.b, 0.15) }
            Repeater {
                model: card.isExpanded ? card.linkedDevices : []
                Column {
                    required property var modelData
                    width: parent.width
                    spacing: 2
                    Text {
                        width: parent.width
                        text: modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: card.contentColor
                        font.pixelSize: 13
                    }
                    MultiRoomPrototypeVolume {
                        width: parent.width
                        volumeDb: modelData.volumeDb
                        label: modelData.volumeLabel
                        tint: card.contentColor
                        onMoved: db => card.peerVolumeMoved(modelData.id, db)
                    }
                }
            }
        }
    }
}
