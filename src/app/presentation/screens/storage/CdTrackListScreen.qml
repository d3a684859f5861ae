import QtQuick
import QtQuick.Controls
import Vessany

// The audio CD in the player's drive: its state while it is read, its tracks
// once ready; a tap plays a track on the player, the playing one is marked.
Item {
    id: page
    objectName: "cd-track-list-page"
    property string screenName
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property alias controller: controller
    // Room for the shell's mini player and tab bar below the last row.
    readonly property QtObject chrome: ShellServices.bottomChromeScopeOf(page, page.parent)
    readonly property real bottomInset: Math.max(96, (chrome ? chrome.contentBottomInset : 0) + 16)
    property var pageRoute: null

    function handleBack() { navigation.back() }

    CdTrackListController {
        id: controller
        services: StorageBrowseServices
        routeCurrent: page.pageRoute ? page.pageRoute.isCurrent : true
        inForeground: Qt.application.state !== Qt.ApplicationSuspended && Qt.application.state !== Qt.ApplicationHidden
        onSnackRequested: key => snack.show(S.message(key, [], S.localeName), true)
    }
    Component.onCompleted: {
        pageRoute = navigation.route()
        controller.start()
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: S.cdDrive
        backName: "cd-track-list-back"
        onBack: page.handleBack()
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }

        Column {
            objectName: "cd-reading"
            anchors.centerIn: parent
            visible: controller.state === "reading"
            spacing: 12
            GifLoadingWidget { anchors.horizontalCenter: parent.horizontalCenter }
            Label {
                objectName: "cd-reading-text"
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.cdReading
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 15
            }
        }

        // The disc's state and Retry, centred above the shell's chrome; a room
        // too low for the disc's picture keeps them without it.
        ChromeClearBody {
            id: messageBody
            anchors.fill: parent
            visible: message.text !== ""
            contentHeight: message.implicitHeight + 2 * 8
            Column {
                id: message
                objectName: "cd-state-message"
                readonly property string text: controller.state === "noDisc" ? S.cdNoDisc
                                             : controller.state === "unsupportedDisc" ? S.cdUnsupportedDisc
                                             : controller.state === "error" ? S.cdLoadFailed
                                             : controller.state === "ready" && controller.tracks.length === 0 ? S.cdNoTracks
                                             : ""
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                spacing: 16
                DacTintedIcon {
                    visible: messageBody.roomHeight >= 76 + 2 * message.spacing + stateText.implicitHeight
                                                       + retry.implicitHeight + 2 * 8
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 76; height: 76
                    source: "qrc:/Vessany/assets/images/icon_player_source_cd.svg"
                    tint: ThemeProvider.secondaryTextColor
                }
                Label {
                    id: stateText
                    objectName: "cd-state-text"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: message.text
                    color: page.textColor
                    font.pixelSize: 16
                }
                Button {
                    id: retry
                    objectName: "cd-retry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.retry
                    onClicked: controller.reload()
                }
            }
        }

        ListView {
            id: rows
            objectName: "cd-track-rows"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: controller.state === "ready" && controller.tracks.length > 0
            clip: true
            topMargin: 8
            bottomMargin: page.bottomInset
            boundsBehavior: Flickable.DragOverBounds
            model: controller.tracks
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                readonly property int number: modelData.number
                readonly property bool pending: controller.pendingTrack === number
                readonly property bool marked: pending || controller.playingTrack === number
                objectName: "cd-track-" + number
                width: ListView.view.width
                height: 64
                padding: 0
                onClicked: controller.playTrack(number)
                background: Rectangle {
                    color: row.down ? Qt.rgba(0.5, 0.5, 0.5, 0.15) : "transparent"
                    radius: 8
                }
                contentItem: Item {
                    Item {
                        id: cover
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40; height: 40
                        Rectangle { anchors.fill: parent; radius: 8; color: Qt.rgba(0.32, 0.78, 1, 0.14) }
                        DacTintedIcon {
                            anchors.centerIn: parent
                            width: 22; height: 22
                            source: "qrc:/Vessany/assets/images/svg/icon_music_library_song.svg"
                            tint: "#52C8FF"
                        }
                        BusyIndicator {
                            objectName: "cd-track-pending-" + row.number
                            anchors.centerIn: parent
                            width: 32; height: 32
                            visible: row.pending
                            running: visible
                        }
                    }
                    Column {
                        anchors.left: cover.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Label {
                            objectName: "cd-track-title-" + row.number
                            width: parent.width
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: row.marked ? "#52C8FF" : page.textColor
                            font.pixelSize: 15
                        }
                        Label {
                            width: parent.width
                            text: row.modelData.artist !== "" ? row.modelData.artist : S.unknownArtist
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: ThemeProvider.secondaryTextColor
                            font.pixelSize: 12
                        }
                    }
                }
            }
            ScrollBar.vertical: ScrollBar {}
        }
        PullToRefresh {
            target: rows
            onRefreshRequested: controller.reload()
        }
    }

    StorageMiniPlayer { objectName: "cd-mini-player" }

    ScanSnackBar {
        id: snack
        objectName: "cd-snack"
        textName: "cd-snack-text"
    }
    Keys.onEscapePressed: page.handleBack()
}
