import QtQuick
import QtQuick.Controls
import Vessany

// The AI article about the song that was playing when the page opened: the
// player's stored article, or one it writes while the page shows the text
// growing. Its settings sheet switches the player's automatic writing and
// starts a deep web search.
Item {
    id: page
    objectName: "music-ai-encyclopedia-screen"
    // Filled by the now-playing page when it opens this one.
    property string title
    property string artist
    property string trackIdentity
    property string deviceKey
    property string language
    property var baseColor
    // A wide window keeps the article in a readable column.
    readonly property real sideMargin: Math.max(24, (width - 760) / 2)

    readonly property PageNavigation navigation: PageNavigation { page: page }
    // Escape and the mouse's back button leave the page, like its back arrow.
    function handleBack() { navigation.back() }

    MusicAiEncyclopediaController {
        id: encyclopedia
        objectName: "music-ai-encyclopedia-controller"
        source: DeviceAiEncyclopediaSource
        localeName: S.localeName
        title: page.title
        artist: page.artist
        trackIdentity: page.trackIdentity
        deviceKey: page.deviceKey
        language: page.language
        onSnackBar: (text) => ToastUtils.show(text)
    }
    property alias controller: encyclopedia
    Component.onCompleted: encyclopedia.open()
    Component.onDestruction: encyclopedia.close()

    MusicBlurGradientBackground {
        anchors.fill: parent
        blurSigma: 52
        artworkKey: "encyclopedia"
        colors: page.baseColor ? [page.baseColor, Qt.darker(page.baseColor, 2.2), "#121212"]
                               : ["#2E2E2E", "#3A3A3A", "#121212"]
    }

    component IconButton: AbstractButton {
        id: iconButton
        property string glyph
        property string tip
        width: 44; height: 44
        contentItem: Text {
            text: iconButton.glyph
            color: "white"
            font.pixelSize: 26
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 600
        ToolTip.text: tip
        Accessible.name: tip
        FocusRing {}
    }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 8 }
        height: 48
        BackButton {
            objectName: "ai-encyclopedia-back-button"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            tint: "white"
            onClicked: page.handleBack()
        }
        Text {
            objectName: "ai-encyclopedia-title"
            anchors.centerIn: parent
            width: parent.width - 120
            horizontalAlignment: Text.AlignHCenter
            text: S.aiEncyclopediaTitle
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        IconButton {
            objectName: "ai-encyclopedia-settings-button"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            glyph: "\u2699"
            tip: S.aiEncyclopediaSettings
            onClicked: settingsSheet.open()
        }
    }

    Column {
        id: songInfo
        anchors { left: parent.left; right: parent.right; top: bar.bottom; topMargin: 16
                  leftMargin: page.sideMargin; rightMargin: page.sideMargin }
        spacing: 6
        Text {
            objectName: "ai-encyclopedia-song-title"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: page.title.length > 0 ? page.title : S.defaultUnknownSong
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 24
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "ai-encyclopedia-song-artist"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: page.artist.length > 0 ? page.artist : S.unknownSinger
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 15
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: songInfo.bottom; bottom: exploreButton.visible ? exploreButton.top : parent.bottom
                  topMargin: 20; leftMargin: page.sideMargin; rightMargin: page.sideMargin; bottomMargin: 20 }
        GifLoadingWidget {
            objectName: "ai-encyclopedia-loading"
            anchors.centerIn: parent
            visible: encyclopedia.loading
            size: 45
            color: "#00BCD4"
            duration: 800
        }
        Flickable {
            id: article
            objectName: "ai-encyclopedia-article"
            anchors.fill: parent
            visible: !encyclopedia.loading
            clip: true
            contentWidth: width
            contentHeight: articleText.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Text {
                id: articleText
                objectName: "ai-encyclopedia-text"
                width: article.width
                // Latin text in an Arabic page starts at the reading edge, under the title.
                horizontalAlignment: Text.AlignLeft
                text: encyclopedia.content.length > 0 ? encyclopedia.content : encyclopedia.statusMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: encyclopedia.content.length > 0 ? Qt.rgba(1, 1, 1, 0.92) : Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 16
                lineHeight: 1.5
            }
        }
    }

    Button {
        id: exploreButton
        objectName: "ai-encyclopedia-explore-button"
        visible: encyclopedia.showExploreButton
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 32 }
        height: 48
        leftPadding: 24; rightPadding: 24
        onClicked: encyclopedia.exploreNow()
        background: Rectangle {
            radius: 24
            color: exploreButton.down ? "#0097A7" : "#00BCD4"
        }
        FocusRing {}
        contentItem: Row {
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/Vessany/assets/images/svg/player_ai_encyclopedia.svg"
                sourceSize: Qt.size(44, 44)
                width: 22; height: 22
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: S.aiEncyclopediaExploreNow
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
        }
    }

    // The blocking dialog of an exploration the user started; it cannot be
    // dismissed and comes down with the first text.
    AppPopup {
        objectName: "ai-encyclopedia-loading-dialog"
        anchors.centerIn: parent
        visible: encyclopedia.loadingDialogVisible
        modal: true
        closePolicy: Popup.NoAutoClose
        width: 96; height: 96
        background: Rectangle { radius: 16; color: Qt.rgba(0, 0, 0, 0.6) }
        GifLoadingWidget { anchors.centerIn: parent; size: 45; color: "#00BCD4"; duration: 800 }
    }

    MusicAiEncyclopediaSettingsSheet {
        id: settingsSheet
        controller: encyclopedia
    }
}
