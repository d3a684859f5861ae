import QtQuick
import QtQuick.Controls
import Vessany

// A song chart as one numbered list: a tap plays the song (preparing, then
// playing once the player reports it), the more button opens its sheet.
// Given whole by its opener: nothing loads here.
Item {
    id: page
    objectName: "am-ranking-songs-page"
    property string screenName
    property string title
    property var songs: []
    readonly property alias controller: controller
    readonly property color accent: "#FB213E"
    readonly property PageNavigation navigation: PageNavigation { page: page }
    // Read again once the page stands in its navigator.
    property int scopeProbe: 0
    readonly property QtObject chromeScope: scopeProbe >= 0 ? ShellServices.bottomChromeScopeOf(page, page.parent) : null

    function handleBack() {
        if (page.chromeScope) page.chromeScope.closePlayerStreamingOverlayOrPop(page)
        else page.navigation.back()
    }

    Component.onCompleted: scopeProbe += 1

    StreamingListController {
        id: controller
        route: "AppleMusicRankingSongListPage"
        services: AppleMusicScreens
        given: ({ songs: page.songs })
        // A play's failure is said in the window's language.
        localeName: S.localeName
    }

    Rectangle { anchors.fill: parent; color: "black" }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 54
        ToolButton {
            id: back
            objectName: "am-ranking-songs-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 48; height: 48
            Accessible.name: S.back
            contentItem: AppleMusicGlyph { kind: "back"; width: 20; height: 20 }
            onClicked: page.handleBack()
        }
        Text {
            objectName: "am-ranking-songs-title"
            anchors { left: back.right; right: parent.right; rightMargin: 52; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignHCenter
            text: ShellServices.uiText(page.title, S.localeName)
            textFormat: Text.PlainText
            color: "white"; font.pixelSize: 18; font.bold: true
            elide: Text.ElideRight; maximumLineCount: 1
        }
    }

    Text {
        objectName: "am-ranking-songs-empty"
        anchors.centerIn: parent
        visible: !controller.list || controller.list.rows.count === 0
        text: ShellServices.uiText(controller.emptyKey, S.localeName)
        color: Qt.rgba(1, 1, 1, 0.72)
    }

    ListView {
        id: list
        objectName: "am-ranking-songs-list"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.list ? controller.list.rows : null
        footer: Item { width: 1; height: 96 }
        delegate: ItemDelegate {
            id: row
            required property int index
            required property string title
            required property string subtitle
            required property string cover
            required property var record
            required property string mark
            objectName: "am-ranking-song-" + index
            width: list.width
            height: 70
            onClicked: controller.list.play(index)
            background: Rectangle { color: row.down ? "#1AFFFFFF" : "transparent" }
            contentItem: Item {
                Text {
                    id: rank
                    objectName: "am-ranking-song-rank"
                    x: 8; width: 28
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: row.index + 1
                    color: row.index < 3 ? page.accent : "#8e8e93"
                    font.pixelSize: 15; font.bold: row.index < 3
                }
                AppleMusicSongCover {
                    id: coverArt
                    anchors { left: rank.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
                    url: row.cover
                    letter: row.record.letter
                    AppleMusicPlaybackMark {
                        objectName: row.mark === "preparing" ? "am-ranking-preparing-" + row.index : "am-ranking-playing-" + row.index
                        visual: row.mark
                        cornerRadius: coverArt.radius
                        spinner: 20
                        bars: 22
                        accent: page.accent
                    }
                }
                Column {
                    anchors { left: coverArt.right; leftMargin: 12; right: more.left; rightMargin: 8
                              verticalCenter: parent.verticalCenter }
                    Text {
                        width: parent.width
                        text: row.title
                        textFormat: Text.PlainText
                        color: "white"; font.pixelSize: 16
                        elide: Text.ElideRight; maximumLineCount: 1
                    }
                    Text {
                        width: parent.width
                        visible: text !== ""
                        text: row.subtitle
                        textFormat: Text.PlainText
                        color: "#8e8e93"; font.pixelSize: 13
                        elide: Text.ElideRight; maximumLineCount: 1
                    }
                }
                ToolButton {
                    id: more
                    objectName: "am-ranking-song-more-" + row.index
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    width: 40; height: 40
                    Accessible.name: ShellServices.uiText("更多", S.localeName)
                    onClicked: controller.list.openMore(row.index)
                    contentItem: AppleMusicGlyph { kind: "more"; width: 18; height: 18; tint: "#8e8e93" }
                }
            }
        }
    }

    // The page's own sheet and snack, over the list once it is built.
    Loader {
        anchors.fill: parent
        active: controller.aside !== null
        sourceComponent: Item {
            AppleMusicSongActionSheet { controller: page.controller.aside }
            AppleMusicPlaylistPickerSheet { controller: page.controller.aside }
            AppleMusicSnackBar { controller: page.controller.aside }
        }
    }
}
