import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Every hit of one source and kind for the keyword; the player's library
// pages on as the user nears the end, with Retry after a failed page.
FocusScope {
    id: page
    objectName: "searchMoreResultsPage"
    property var results
    property int kind
    property int source
    property string icon
    property string title
    property string screenName
    readonly property alias controller: controller
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color mutedColor: ThemeProvider.isLight ? "#8A000000" : "#99FFFFFF"
    focus: true

    SearchMoreResultsController {
        id: controller
        results: page.results
        kind: page.kind
        source: page.source
    }
    Component.onCompleted: { controller.start(); forceActiveFocus() }

    function leave() { AppNavigator.maybePopNestedNavigator(AppNavigator.nearestNavigator(page)) }
    function nearEnd() {
        if (list.contentHeight - list.contentY - list.height < 400) controller.loadMore()
    }
    Keys.onEscapePressed: event => { event.accepted = true; leave() }
    Keys.onBackPressed: event => { event.accepted = true; leave() }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    Item {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        ToolButton {
            objectName: "searchMoreBack"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            ToolTip.visible: hovered
            ToolTip.text: S.back
            onClicked: page.leave()
            DacTintedIcon {
                anchors.centerIn: parent
                width: 22; height: 22
                source: "qrc:/Vessany/assets/images/search/icon_back.svg"
                tint: page.textColor
            }
        }
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 112)
            spacing: 8
            SearchSourceIcon { icon: page.icon; size: 22; anchors.verticalCenter: parent.verticalCenter }
            Label {
                objectName: "searchMoreTitle"
                width: Math.min(implicitWidth, parent.parent.width - 142)
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                textFormat: Text.PlainText
                color: page.textColor
                font.pixelSize: 17
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
        }
    }

    ListView {
        id: list
        objectName: "searchMoreList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 860)
        topMargin: 12
        clip: true
        model: controller.model
        // A scroll near the end, or rows that do not fill the screen, ask for
        // the next page; a failed page waits for a scroll or Retry.
        onContentYChanged: page.nearEnd()
        onCountChanged: Qt.callLater(page.nearEnd)
        delegate: page.kind === 0 ? songRow : collectionRow
        footer: Column {
            width: list.width
            Item {
                width: parent.width
                height: controller.model.loading ? 58 : 0
                visible: controller.model.loading
                BusyIndicator { objectName: "searchMoreLoading"; anchors.centerIn: parent; width: 22; height: 22; running: parent.visible }
            }
            Item {
                width: parent.width
                height: retry.visible ? retry.implicitHeight + 16 : 0
                Button {
                    id: retry
                    objectName: "searchMoreRetry"
                    anchors.centerIn: parent
                    visible: !controller.model.loading && controller.model.errorText.length > 0
                    flat: true
                    text: S.retry
                    contentItem: Label {
                        text: retry.text
                        color: "#52C8FF"
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        horizontalAlignment: Text.AlignHCenter
                    }
                    onClicked: controller.loadMore()
                }
            }
            // Room for the shell's bottom chrome.
            Item { width: 1; height: 180 }
        }
    }

    Component {
        id: songRow
        Item {
            id: songEntry
            required property var row
            width: list.width
            height: hitRow.height
            MusicItemWidget {
                id: hitRow
                readonly property var hit: songEntry.row
                objectName: "searchMoreSongRow_" + hit.key
                width: parent.width
                title: hit.title
                album: hit.subtitle
                format: hit.format
                isFavorite: hit.favorite
                coverSource: hit.coverArt.startsWith("http") ? hit.coverArt : ""
                isPreparing: page.results && page.results.pendingKey === hit.key
                isCurrent: false
                // A QQ Music song the service cannot play now stays greyed and ignores taps.
                opacity: hit.playable === false ? 0.5 : 1
                down: !isPreparing && hit.playable !== false && pressed
                // Play next, left of the more button.
                extraAction: hit.hasActions === true ? nextAction : null
                Component {
                    id: nextAction
                    SearchPlayNextButton {
                        objectName: "searchMoreSongNext_" + hitRow.hit.key
                        enabled: hitRow.hit.playable !== false
                        tint: page.mutedColor
                        onClicked: controller.playNext(hitRow.hit.key)
                    }
                }
                onClicked: if (!isPreparing && hit.playable !== false) controller.play(hit.key)
            }
        }
    }
    Component {
        id: collectionRow
        ItemDelegate {
            id: collection
            required property var row
            objectName: "searchMoreCollectionRow_" + row.key
            width: list.width
            height: 64
            contentItem: Column {
                spacing: 2
                Label {
                    width: parent.width
                    text: collection.row.title
                    textFormat: Text.PlainText
                    color: page.textColor
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
                Label {
                    width: parent.width
                    visible: text.length > 0
                    text: collection.row.subtitle ? ShellServices.uiText(collection.row.subtitle, S.localeName)
                                                  : (page.kind === 2 ? S.artistLabel : "")
                    textFormat: Text.PlainText
                    color: "#BDBDBD"
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
            }
        }
    }
}
