import QtQuick
import QtQuick.Controls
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

    AppBottomSheet {
        id: sheet
        objectName: "netease-song-action-sheet"
        readonly property bool wanted: host.sheetState.visible
        onWantedChanged: wanted ? open() : close()
        onClosed: host.sheetState.dismiss()
        Column {
            id: body
            width: parent ? parent.width : 0
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 42; height: 4; radius: 2
                color: Qt.rgba(sheet.secondaryTextColor.r, sheet.secondaryTextColor.g, sheet.secondaryTextColor.b, 0.3)
            }
            Item { width: 1; height: 12 }
            SheetHeader {
                width: parent.width
                implicitHeight: 50 + 12
                sideMargin: 16
                title: host.sheetState.title
                subtitle: host.sheetState.showsSubtitle ? host.sheetState.subtitle : ""
                titleColor: sheet.textColor
                subtitleColor: sheet.secondaryTextColor
                titleWeight: Font.Medium
                subtitlePixelSize: 14
                titleName: "netease-song-sheet-title"
                subtitleName: "netease-song-sheet-subtitle"
                NetEaseNativeImage {
                    id: preview
                    objectName: "netease-song-sheet-cover"
                    width: 50; height: 50
                    visible: host.sheetState.cover !== ""
                    imageUrl: host.sheetState.cover
                    placeholderIcon: "qrc:/Vessany/assets/images/netease/icon_album.svg"
                }
                Rectangle {
                    objectName: "netease-song-sheet-fallback"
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
            }
            Rectangle { width: parent.width; height: 1; color: Qt.rgba(sheet.textColor.r, sheet.textColor.g, sheet.textColor.b, 0.08) }
            Repeater {
                model: host.sheetState.options
                delegate: ItemDelegate {
                    id: action
                    required property string rowId
                    required property string title
                    required property string cover
                    objectName: "netease-song-action-" + rowId
                    width: body.width
                    leftPadding: 16; rightPadding: 16; topPadding: 14; bottomPadding: 14
                    // On the sheet's own surface, whatever the style's palette.
                    background: Rectangle { color: parent.down ? Qt.rgba(sheet.textColor.r, sheet.textColor.g, sheet.textColor.b, 0.08) : "transparent" }
                    contentItem: Row {
                        spacing: 12
                        Image {
                            width: 20; height: 20
                            anchors.verticalCenter: parent.verticalCenter
                            sourceSize: Qt.size(40, 40)
                            fillMode: Image.PreserveAspectFit
                            source: action.cover
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: action.title
                            textFormat: Text.PlainText
                            color: sheet.textColor
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                    }
                    onClicked: host.sheetState.choose(action.rowId)
                }
            }
        }
    }

    AppBottomSheet {
        id: picker
        objectName: "netease-playlist-picker"
        readonly property bool wanted: host.sheetState.pickerVisible
        onWantedChanged: wanted ? open() : close()
        onClosed: host.sheetState.dismissPicker()
        Column {
            width: parent ? parent.width : 0
            Text {
                id: pickerTitle
                leftPadding: 16; topPadding: 8; bottomPadding: 12
                text: host.sheetState.pickerTitle
                textFormat: Text.PlainText
                color: picker.textColor
                font.pixelSize: 17
                font.weight: Font.Medium
            }
            Repeater {
                model: host.sheetState.playlists
                delegate: ItemDelegate {
                    id: listRow
                    required property string title
                    required property string subtitle
                    required property string cover
                    required property int index
                    objectName: "netease-playlist-picker-" + index
                    width: picker.width
                    height: 64
                    contentItem: Item {
                        NetEaseNativeImage {
                            id: listCover
                            x: 4
                            anchors.verticalCenter: parent.verticalCenter
                            width: 48; height: 48
                            imageUrl: listRow.cover
                            placeholderIcon: "qrc:/Vessany/assets/images/netease/icon_album.svg"
                        }
                        Column {
                            x: listCover.x + 48 + 12
                            width: parent.width - x
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                text: listRow.title
                                textFormat: Text.PlainText
                                color: picker.textColor
                                font.pixelSize: 15
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Text {
                                width: parent.width
                                text: listRow.subtitle
                                textFormat: Text.PlainText
                                color: picker.secondaryTextColor
                                font.pixelSize: 12
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                    }
                    onClicked: host.sheetState.choosePlaylist(listRow.index)
                }
            }
        }
    }
}
