import QtQuick
import QtQuick.Controls
import Vessany

// Stands in for the home screen until it is built: the screen is coming, and
// plain ways into the music library (its overview, its scan sources) and
// into the player's storage.
Item {
    id: home
    property string screenName
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"

    function openLibrary(tabIndex) {
        AppNavigator.push(home, "MusicManagementPage", {
            bottomBarBehavior: BottomBarBehavior.HideOnScroll,
            properties: { initialTabIndex: tabIndex }
        })
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 14

        Label {
            objectName: "placeholderComingText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: S.featureDevelopment
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: home.textColor
        }
        Button {
            objectName: "home-open-music-library"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 280)
            text: S.musicLibrary
            onClicked: home.openLibrary(0)
        }
        Button {
            objectName: "home-open-music-sources"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 280)
            text: S.musicSourcesTab
            onClicked: home.openLibrary(5)
        }
        Button {
            objectName: "home-open-files"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 280)
            text: S.homeShortcutFiles
            onClicked: AppNavigator.push(home, "FileStorageListScreen",
                                         { bottomBarBehavior: BottomBarBehavior.HideOnScroll })
        }
        Button {
            objectName: "home-open-my-playlists"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 280)
            text: S.myPlaylistTitle
            onClicked: AppNavigator.push(home, "MyPlaylistScreen", { bottomBarBehavior: BottomBarBehavior.HideOnScroll })
        }
    }
}
