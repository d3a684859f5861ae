import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vessany

// The NetEase song sheet the service opens from C++: the song's cover, title
// and subtitle, one row per action; a tapped row closes the sheet, then its
// action runs. Its playlist picker lists the listener's own playlists.
Item {
    id: host
    readonly property NetEaseSongSheet sheetState: NetEaseSheetScreens.songSheet
    Binding { target: host.sheetState; property: "localeName"; value: LocaleProvider.localeName }
    Connections {
        target: host.sheetState
        function onToastRequested(text) { ToastUtils.show(text) }
    }

    Drawer {
        id: sheet
        objectName: "netease-song-action-sheet"
        readonly property bool wanted: host.sheetState.visible
        onWantedChanged: wanted ? open() : close()
        onClosed: host.sheetState.dismiss()
        Component.onCompleted: RootPopupRouteProvider.follow(sheet)
        edge: Qt.BottomEdge
        // Parented to this item: the window's overlay is not known yet when the window builds it.
        modal: true
        Overlay.modal: ModalVeil {}
        width: host.Window.width > 0 ? host.Window.width : 400
        height: Math.min(body.implicitHeight, (host.Window.height > 0 ? host.Window.height : 800) * 0.9)
        background: Rectangle {
            color: "#1E2226"
            radius: 18
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
        }
        Column {
            id: body
            width: parent.width
            Item { width: 1; height: 8 }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 42; height: 4; radius: 2
                color: "#33FFFFFF"
            }
            Item { width: 1; height: 12 }
            Item {
                width: parent.width
                height: 50 + 12
                NetEaseNativeImage {
                    id: preview
                    objectName: "netease-song-sheet-cover"
                    x: 16
                    width: 50; height: 50
                    visible: host.sheetState.cover !== ""
                    imageUrl: host.sheetState.cover
                    placeholderIcon: "qrc:/Vessany/assets/images/netease/icon_album.svg"
                }
                Rectangle {
                    objectName: "netease-song-sheet-fallback"
                    x: 16
                    width: 50; height: 50; radius: 6
                    visible: host.sheetState.cover === ""
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#3A4048" }
                        GradientStop { position: 1; color: "#1A1D21" }
                    }
                    Text {
                        anchors.centerIn: parent
                        text: host.sheetState.fallbackLetter
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 14
                        font.bold: true
                    }
                }
                Column {
                    x: 16 + 50 + 12
                    width: parent.width - x - 16
                    anchors.verticalCenter: preview.verticalCenter
                    Text {
                        objectName: "netease-song-sheet-title"
                        width: parent.width
                        text: host.sheetState.title
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        objectName: "netease-song-sheet-subtitle"
                        width: parent.width
                        visible: host.sheetState.showsSubtitle
                        text: host.sheetState.subtitle
                        textFormat: Text.PlainText
                        color: "#8A9099"
                        font.pixelSize: 14
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: "#14FFFFFF" }
            Repeater {
                model: host.sheetState.options
                delegate: ItemDelegate {
                    objectName: "netease-song-action-" + modelData.key
                    width: body.width
                    leftPadding: 16; rightPadding: 16; topPadding: 14; bottomPadding: 14
                    // On the sheet's own dark surface, whatever the style's palette.
                    background: Rectangle { color: parent.down ? "#14FFFFFF" : "transparent" }
                    contentItem: Row {
                        spacing: 12
                        Image {
                            width: 20; height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            sourceSize: Qt.size(40, 40)
                            fillMode: Image.PreserveAspectFit
                            source: modelData.icon
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.label
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                    }
                    onClicked: host.sheetState.choose(modelData.key)
                }
            }
            Item { width: 1; height: 8 }
        }
    }

    Drawer {
        id: picker
        objectName: "netease-playlist-picker"
        readonly property bool wanted: host.sheetState.pickerVisible
        onWantedChanged: wanted ? open() : close()
        onClosed: host.sheetState.dismissPicker()
        Component.onCompleted: RootPopupRouteProvider.follow(picker)
        edge: Qt.BottomEdge
        modal: true
        Overlay.modal: ModalVeil {}
        width: host.Window.width > 0 ? host.Window.width : 400
        height: Math.min(420, (host.Window.height > 0 ? host.Window.height : 800) * 0.9)
        background: Rectangle {
            color: "#1E2226"
            radius: 18
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
        }
        Text {
            id: pickerTitle
            x: 16; y: 16
            text: host.sheetState.pickerTitle
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Medium
        }
        ListView {
            anchors.top: pickerTitle.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: host.sheetState.playlists
            delegate: ItemDelegate {
                objectName: "netease-playlist-picker-" + index
                width: ListView.view.width
                height: 64
                contentItem: Item {
                    NetEaseNativeImage {
                        id: listCover
                        x: 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 48; height: 48
                        imageUrl: modelData.cover
                        placeholderIcon: "qrc:/Vessany/assets/images/netease/icon_album.svg"
                    }
                    Column {
                        x: listCover.x + 48 + 12
                        width: parent.width - x
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            text: modelData.title
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 15
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            width: parent.width
                            text: modelData.subtitle
                            textFormat: Text.PlainText
                            color: "#8A9099"
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                onClicked: host.sheetState.choosePlaylist(index)
            }
        }
    }
}
