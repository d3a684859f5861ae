import QtQuick
import QtQuick.Controls
import Vessany

// The window's Kugou song sheet (the app's bottom sheet) and its two pickers; `controller` decides
// what they show and does what is chosen.
Item {
    id: host
    property var controller: KugouSongSheet
    readonly property real room: sheet.parent ? sheet.parent.width : 400
    readonly property real pickerWidth: controller ? controller.pickerWidth(room, room) : 0
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    Connections {
        target: host.controller
        function onToast(text) { ToastUtils.show(host.ui(text), 2000) }
    }

    AppBottomSheet {
        id: sheet
        readonly property bool wanted: !!host.controller && host.controller.open && !host.controller.singerPickerOpen
        onWantedChanged: wanted ? open() : close()
        onClosed: if (host.controller && host.controller.open && !host.controller.singerPickerOpen) host.controller.dismiss()
        topPadding: 0
        background: Rectangle {
            objectName: "kugou-song-sheet"
            color: "#1C1D20"
            radius: 18
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
        }
        Column {
            id: body
            width: parent.width
            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 4; radius: 2; color: Qt.rgba(1, 1, 1, 0.25); y: 8 }
            Item { width: 1; height: 14 }
            Item {
                width: parent.width
                height: 72
                SharedMusicCover {
                    id: headerCover
                    anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                    size: 50
                    cornerRadius: 6
                    title: host.controller ? host.controller.title : ""
                    source: host.controller ? host.controller.artwork : ""
                }
                Column {
                    anchors { left: headerCover.right; leftMargin: 12; right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    Text {
                        objectName: "kugou-song-sheet-title"
                        width: parent.width
                        text: host.controller ? host.controller.title : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        visible: text.length > 0
                        text: host.controller ? host.controller.subtitle : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 13
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.08) }
            Repeater {
                model: host.controller ? host.controller.rows : []
                ItemDelegate {
                    objectName: "kugou-song-sheet-row-" + modelData.key
                    width: body.width
                    height: 54
                    background: Rectangle { color: parent.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent" }
                    contentItem: Item {
                        Image {
                            id: rowIcon
                            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                            width: 20; height: 20
                            sourceSize: Qt.size(40, 40)
                            source: "qrc:/Vessany/" + modelData.icon
                        }
                        Text {
                            anchors { left: rowIcon.right; leftMargin: 14; right: parent.right; verticalCenter: parent.verticalCenter }
                            text: host.ui(modelData.label)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "white"
                            font.pixelSize: 15
                        }
                    }
                    onClicked: host.controller.chooseRow(index)
                }
            }
        }
    }

    // Own playlists to add the song to; "+" makes a new one.
    Popup {
        id: playlistPicker
        Component.onCompleted: RootPopupRouteProvider.follow(playlistPicker)
        readonly property bool wanted: !!host.controller && host.controller.playlistPickerOpen
        onWantedChanged: wanted ? open() : close()
        onClosed: if (host.controller) host.controller.closePlaylistPicker()
        parent: Overlay.overlay
        modal: true
        Overlay.modal: ModalVeil {}
        dim: true
        x: ((parent ? parent.width : 0) - width) / 2
        y: (parent ? parent.height : 0) - height
        width: host.pickerWidth
        height: host.controller ? host.controller.playlistPickerHeight : 420
        padding: 0
        background: Rectangle {
            objectName: "kugou-playlist-picker"
            color: "#1C1D20"
            radius: 18
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
        }
        contentItem: Item {
            Item {
                id: pickerHeader
                width: parent.width
                height: 56
                Text {
                    anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                    text: host.ui("添加到自建歌单")
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                RoundButton {
                    objectName: "kugou-playlist-picker-add"
                    anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                    width: 34; height: 34
                    enabled: !!host.controller && !host.controller.creating
                    text: host.controller && host.controller.creating ? "" : "+"
                    font.pixelSize: 20
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 20; height: 20
                        visible: !!host.controller && host.controller.creating
                        running: visible && playlistPicker.opened
                    }
                    onClicked: nameDialog.open()
                }
            }
            Text {
                anchors.centerIn: parent
                visible: list.count === 0
                text: host.ui("暂无自建歌单")
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 14
            }
            ListView {
                id: list
                anchors { top: pickerHeader.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                clip: true
                model: host.controller ? host.controller.playlists : []
                delegate: ItemDelegate {
                    objectName: "kugou-playlist-picker-row-" + index
                    width: ListView.view.width
                    height: 64
                    background: Rectangle { color: parent.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent" }
                    contentItem: Item {
                        SharedMusicCover {
                            id: playlistCover
                            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                            size: 48
                            cornerRadius: 8
                            title: modelData.name
                            source: modelData.cover
                        }
                        Column {
                            anchors { left: playlistCover.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
                            spacing: 3
                            Text { width: parent.width; text: host.ui(modelData.name); textFormat: Text.PlainText; elide: Text.ElideRight; color: "white"; font.pixelSize: 15 }
                            Text { text: S.message("songsCountShort", [modelData.count], S.localeName); color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 12 }
                        }
                    }
                    onClicked: host.controller.choosePlaylist(index)
                }
            }
        }
    }

    KugouPlaylistNameDialog {
        id: nameDialog
        title: S.newPlaylist
        initialName: ""
        Overlay.modal: ModalVeil { darkness: 0.62 }
        onNamed: name => host.controller.createPlaylist(name)
    }

    // One of the song's singers.
    Popup {
        id: singerPicker
        Component.onCompleted: RootPopupRouteProvider.follow(singerPicker)
        readonly property bool wanted: !!host.controller && host.controller.singerPickerOpen
        onWantedChanged: wanted ? open() : close()
        onClosed: if (host.controller) host.controller.closeSingerPicker()
        parent: Overlay.overlay
        modal: true
        Overlay.modal: ModalVeil {}
        dim: true
        x: ((parent ? parent.width : 0) - width) / 2
        y: (parent ? parent.height : 0) - height
        width: host.pickerWidth
        height: host.controller ? host.controller.singerPickerHeight : 220
        padding: 0
        background: Rectangle {
            objectName: "kugou-singer-picker"
            color: "#1C1D20"
            radius: 18
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
        }
        contentItem: Item {
            Item {
                id: singerHeader
                width: parent.width
                height: 56
                Text {
                    anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                    text: host.ui("选择歌手")
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                ToolButton {
                    objectName: "kugou-singer-picker-close"
                    anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                    text: "\u2715"
                    onClicked: singerPicker.close()
                }
            }
            Column {
                anchors { top: singerHeader.bottom; left: parent.left; right: parent.right }
                Repeater {
                    model: host.controller ? host.controller.singers : []
                    ItemDelegate {
                        objectName: "kugou-singer-picker-row-" + index
                        width: parent.width
                        height: 64
                        background: Rectangle { color: parent.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent" }
                        contentItem: Item {
                            Rectangle {
                                id: avatar
                                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                                width: 48; height: 48; radius: 24
                                gradient: Gradient {
                                    GradientStop { position: 0; color: "#2F343D" }
                                    GradientStop { position: 1; color: "#151820" }
                                }
                                Text { anchors.centerIn: parent; text: host.ui(KugouScreenRules.avatarText(modelData.name)); color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold }
                            }
                            Text {
                                anchors { left: avatar.right; leftMargin: 12; right: chevron.left; verticalCenter: parent.verticalCenter }
                                text: host.ui(modelData.name)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "white"
                                font.pixelSize: 15
                            }
                            Text {
                                id: chevron
                                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                text: "\u203A"
                                color: Qt.rgba(1, 1, 1, 0.5)
                                font.pixelSize: 22
                            }
                        }
                        onClicked: host.controller.chooseSinger(index)
                    }
                }
            }
        }
    }
}
