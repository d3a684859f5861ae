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
        routeName: "kugou-song-sheet"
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
            SheetHeader {
                width: parent.width
                title: host.controller ? host.controller.title : ""
                subtitle: host.controller ? host.controller.subtitle : ""
                titleName: "kugou-song-sheet-title"
                SharedMusicCover {
                    id: headerCover
                    size: 50
                    cornerRadius: 6
                    title: host.controller ? host.controller.title : ""
                    source: host.controller ? host.controller.artwork : ""
                }
            }
            Rectangle { width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.08) }
            Repeater {
                model: host.controller ? host.controller.rows : null
                ItemDelegate {
                    id: entry
                    required property int index
                    required property string rowId
                    required property string title
                    required property string cover
                    objectName: "kugou-song-sheet-row-" + rowId
                    width: body.width
                    height: 54
                    background: Rectangle { color: entry.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent" }
                    contentItem: Item {
                        Image {
                            id: rowIcon
                            objectName: "kugou-song-sheet-icon-" + entry.rowId
                            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                            width: 20; height: 20
                            sourceSize: Qt.size(40, 40)
                            source: "qrc:/Vessany/" + entry.cover
                        }
                        Text {
                            anchors { left: rowIcon.right; leftMargin: 14; right: parent.right; verticalCenter: parent.verticalCenter }
                            text: host.ui(entry.title)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "white"
                            font.pixelSize: 15
                        }
                    }
                    onClicked: host.controller.chooseRow(entry.index)
                }
            }
        }
    }

    // Own playlists to add the song to; "+" makes a new one.
    AppBottomSheet {
        id: playlistPicker
        routeName: "kugou-playlist-picker"
        readonly property bool wanted: !!host.controller && host.controller.playlistPickerOpen
        onWantedChanged: wanted ? open() : close()
        onClosed: if (host.controller) host.controller.closePlaylistPicker()
        height: host.controller ? host.controller.playlistPickerHeight : 420
        topPadding: 0
        // The sheet spans the window, so its veil does; the picker is the panel in its middle.
        background: Item {}
        KugouSongSheetPickerPanel {
            panelName: "kugou-playlist-picker"
            panelWidth: host.pickerWidth
            sheet: playlistPicker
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
                    KugouSpinner {
                        anchors.centerIn: parent
                        width: 20; height: 20
                        visible: !!host.controller && host.controller.creating
                        running: visible && playlistPicker.opened
                    }
                    onClicked: nameDialog.open()
                }
            }
            Item {
                anchors.top: pickerHeader.bottom
                width: parent.width
                // The list scrolls within the picker's fixed height.
                height: Math.max(0, parent.height - pickerHeader.height)
                Text {
                    anchors.centerIn: parent
                    visible: list.count === 0
                    text: host.ui("暂无自建歌单")
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 14
                }
                ListView {
                    id: list
                    anchors.fill: parent
                    clip: true
                    model: host.controller ? host.controller.playlists : null
                    delegate: ItemDelegate {
                        id: playlistRow
                        required property int index
                        required property string title
                        required property string cover
                        required property var record
                        objectName: "kugou-playlist-picker-row-" + index
                        width: ListView.view.width
                        height: 64
                        background: Rectangle { color: playlistRow.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent" }
                        contentItem: Item {
                            SharedMusicCover {
                                id: playlistCover
                                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                                size: 48
                                cornerRadius: 8
                                title: playlistRow.title
                                source: playlistRow.cover
                            }
                            Column {
                                anchors { left: playlistCover.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
                                spacing: 3
                                Text { width: parent.width; text: host.ui(playlistRow.title); textFormat: Text.PlainText; elide: Text.ElideRight; color: "white"; font.pixelSize: 15 }
                                Text { text: S.message("songsCountShort", [playlistRow.record ? playlistRow.record.count : 0], S.localeName); color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 12 }
                            }
                        }
                        onClicked: host.controller.choosePlaylist(playlistRow.index)
                    }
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
    AppBottomSheet {
        id: singerPicker
        routeName: "kugou-singer-picker"
        readonly property bool wanted: !!host.controller && host.controller.singerPickerOpen
        onWantedChanged: wanted ? open() : close()
        onClosed: if (host.controller) host.controller.closeSingerPicker()
        height: host.controller ? host.controller.singerPickerHeight : 220
        topPadding: 0
        background: Item {}
        KugouSongSheetPickerPanel {
            panelName: "kugou-singer-picker"
            panelWidth: host.pickerWidth
            sheet: singerPicker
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
                anchors.top: singerHeader.bottom
                width: parent.width
                Repeater {
                    model: host.controller ? host.controller.singers : null
                    ItemDelegate {
                        id: singerRow
                        required property int index
                        required property string title
                        objectName: "kugou-singer-picker-row-" + index
                        width: parent.width
                        height: 64
                        background: Rectangle { color: singerRow.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent" }
                        contentItem: Item {
                            Rectangle {
                                id: avatar
                                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                                width: 48; height: 48; radius: 24
                                gradient: Gradient {
                                    GradientStop { position: 0; color: "#2F343D" }
                                    GradientStop { position: 1; color: "#151820" }
                                }
                                Text { anchors.centerIn: parent; text: host.ui(KugouScreenRules.avatarText(singerRow.title)); color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold }
                            }
                            Text {
                                anchors { left: avatar.right; leftMargin: 12; right: chevron.left; verticalCenter: parent.verticalCenter }
                                text: host.ui(singerRow.title)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "white"
                                font.pixelSize: 15
                            }
                            ForwardChevron {
                                id: chevron
                                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                color: Qt.rgba(1, 1, 1, 0.5)
                                font.pixelSize: 22
                            }
                        }
                        onClicked: host.controller.chooseSinger(singerRow.index)
                    }
                }
            }
        }
    }
}
