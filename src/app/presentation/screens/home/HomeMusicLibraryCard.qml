import QtQuick
import QtQuick.Controls
import Vessany

// The music library card: opens the library; plays it all when it has songs,
// else leads to where folders are added.
Item {
    id: card
    objectName: "home_music_library_card"
    property bool hasCover: false
    property string coverTitle
    // The first song's cover as the player serves it.
    property string coverSource
    property bool busy: false
    signal open()
    signal primaryAction()

    readonly property bool compact: width < 360
    readonly property real coverSize: compact ? 116 : 126

    implicitHeight: 159
    Accessible.name: S.musicLibrary
    Accessible.role: Accessible.Button

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 16
        clip: true
        color: Qt.rgba(1, 1, 1, 0.12)
        gradient: card.hasCover ? fill : null
        Gradient {
            id: fill
            GradientStop { position: 0; color: "#0D1627" }
            GradientStop { position: 1; color: "#152441" }
        }
        Image {
            objectName: "home_music_library_empty_disc"
            visible: !card.hasCover
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 134
            height: 127
            sourceSize: Qt.size(134, 127)
            source: "qrc:/Vessany/assets/images/svg/home_music_library_empty_disc.svg"
        }
    }
    // The whole card opens the library: a Tab stop of its own, before its button.
    AbstractButton {
        objectName: "home_music_library_open"
        anchors.fill: parent
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: S.musicLibrary
        background: Rectangle { radius: face.radius; color: "transparent" }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        FocusRing { }
        onClicked: card.open()
    }

    // Two plates behind the first cover, each 5 px up and left of the one beneath.
    Item {
        visible: card.hasCover
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 14
        anchors.topMargin: 24
        width: card.coverSize + 10
        height: card.coverSize + 10
        Repeater {
            model: [{ name: "home_music_library_cover_back_2", shift: 10 }, { name: "home_music_library_cover_back_1", shift: 5 }]
            Rectangle {
                required property var modelData
                objectName: modelData.name
                x: modelData.shift
                y: -modelData.shift + 10
                width: card.coverSize
                height: card.coverSize
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.1)
            }
        }
        SharedMusicCover {
            objectName: "home_music_library_cover_0"
            x: 0
            y: 10
            size: card.coverSize
            cornerRadius: 10
            title: card.coverTitle
            source: card.coverSource
        }
    }

    Column {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 20
        anchors.topMargin: 20
        width: Math.max(0, card.width - 20 - 145)
        spacing: 4
        Label {
            width: parent.width
            text: S.musicLibrary
            elide: Text.ElideRight
            font.pixelSize: 20
            color: card.hasCover || !ThemeProvider.isLight ? "white" : "black"
        }
        Label {
            objectName: "home_music_library_subtitle"
            width: parent.width
            text: S.homeMusicLibrarySubtitle
            elide: Text.ElideRight
            font.pixelSize: 14
            color: "grey"
        }
    }

    Button {
        id: primary
        objectName: card.hasCover ? "home_music_library_play_all_button" : "home_music_library_add_button"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.bottomMargin: 20
        height: 38
        width: Math.min(implicitWidth, Math.max(0, card.width - 45 - card.coverSize))
        enabled: !card.busy
        text: card.hasCover ? S.playAll : S.homeGoAdd
        Accessible.name: text
        ToolTip.visible: hovered
        ToolTip.text: text
        leftPadding: 16
        rightPadding: 18
        contentItem: Row {
            spacing: 8
            Item {
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                AccentSpinner {
                    objectName: "home_music_library_busy"
                    anchors.fill: parent
                    visible: card.busy
                    running: visible
                    accent: "white"
                }
                Label {
                    anchors.centerIn: parent
                    visible: !card.busy
                    text: card.hasCover ? "\u25B6" : "+"
                    color: "white"
                    font.pixelSize: card.hasCover ? 14 : 20
                }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: primary.text
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 16
            }
        }
        background: Rectangle {
            radius: height / 2
            color: card.hasCover ? "#3478F6" : Qt.rgba(1, 1, 1, 0.1)
        }
        FocusRing {}
        onClicked: card.primaryAction()
    }
}
