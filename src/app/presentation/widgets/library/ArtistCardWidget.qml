import QtQuick
import QtQuick.Controls
import Vessany

// One artist of the device library as a list row (with the follow heart) or
// a grid cell: a round avatar, the name and the song count.
ItemDelegate {
    id: card
    property string name
    property int songCount: 0
    property bool isFollowed: false
    property string photoSource
    property bool isGridMode: false
    property bool hasFollowAction: false
    property bool hasLongPressAction: false
    // A ⋮ button that opens the same actions as the long press.
    property bool hasMoreAction: false
    readonly property int theme: ThemeProvider.theme
    readonly property color primaryText: theme === 1 ? "black" : "white"
    readonly property color secondaryText: theme === 1 ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property string nameShown: ShellServices.uiText(name, S.localeName)
    signal followTapped()
    signal longPressed()
    signal moreTapped()

    // The card opens its artist: a Tab stop, its ring the app's one (inside the list where it clips).
    focusPolicy: Qt.TabFocus
    padding: 0
    topPadding: isGridMode ? 0 : 8
    bottomPadding: isGridMode ? 0 : 8
    leftPadding: isGridMode ? 0 : 20
    rightPadding: isGridMode ? 0 : 12
    onPressAndHold: longPressed()
    background: Rectangle {
        radius: 8
        color: card.down && !card.hasLongPressAction ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }

    component Avatar: SharedMusicCover {
        id: avatar
        property string photo
        property string artistName
        title: ""
        // A kept photo goes through its image provider, which the type registers.
        source: avatar.photo !== "" ? ArtistPhotoImages.source(avatar.photo)
                : "qrc:/Vessany/" + LocalDefaultArtwork.path(LocalDefaultArtwork.Artist, avatar.artistName)
        cornerRadius: size / 2
    }

    contentItem: Loader { sourceComponent: card.isGridMode ? gridForm : listForm }
    Component {
        id: listForm
        Row {
            spacing: 16
            Avatar { size: 50; photo: card.photoSource; artistName: card.name; anchors.verticalCenter: parent.verticalCenter }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: card.availableWidth - 50 - 16 - 48 - 16 - (card.hasMoreAction ? 40 + 16 : 0)
                spacing: 2
                RowText { objectName: "artist-card-name"; width: parent.width; text: card.nameShown; color: card.primaryText; font.pixelSize: 16; font.weight: Font.Medium }
                RowText { width: parent.width; text: ShellServices.uiText(card.songCount + " 首歌曲", S.localeName); color: card.secondaryText; font.pixelSize: 14 }
            }
            ToolButton {
                objectName: "artist-card-follow"
                // The heart shows the state: filled while followed.
                readonly property bool followed: card.isFollowed
                visible: card.hasFollowAction
                width: 48; height: 48
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.visible: hovered
                ToolTip.text: card.isFollowed ? S.unfavoriteAction : S.favoriteAction
                contentItem: Item {
                    FavoriteStateIcon {
                        anchors.centerIn: parent
                        size: 22
                        isFavorite: card.isFollowed
                        color: card.secondaryText
                    }
                }
                onClicked: card.followTapped()
            }
            CardMoreButton {
                objectName: "artist-card-more"
                visible: card.hasMoreAction
                anchors.verticalCenter: parent.verticalCenter
                tint: card.secondaryText
                onClicked: card.moreTapped()
            }
        }
    }
    Component {
        id: gridForm
        Column {
            width: card.availableWidth
            Avatar {
                size: card.availableWidth; photo: card.photoSource; artistName: card.name
                // Over the avatar's corner, where the round picture leaves room.
                CardMoreButton {
                    objectName: "artist-card-more"
                    visible: card.hasMoreAction
                    anchors { top: parent.top; right: parent.right }
                    width: 36; height: 36
                    tint: "white"
                    background: Rectangle { radius: 18; color: Qt.rgba(0, 0, 0, 0.45); border.width: parent.visualFocus ? 2 : 0; border.color: "#52C8FF" }
                    onClicked: card.moreTapped()
                }
            }
            Item { width: 1; height: 6 }
            Text { objectName: "artist-card-name"; width: parent.width; horizontalAlignment: Text.AlignHCenter; text: card.nameShown; textFormat: Text.PlainText; color: card.primaryText; font.pixelSize: 14; font.weight: Font.Medium; elide: Text.ElideRight; maximumLineCount: 1 }
            Item { width: 1; height: 2 }
            Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: ShellServices.uiText(card.songCount + "首歌曲", S.localeName); textFormat: Text.PlainText; color: card.secondaryText; font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1 }
        }
    }
}
