import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Discover while only a DAC is around: the outside services that play on it.
Rectangle {
    id: page
    objectName: "dacDiscoverPage"
    color: "black"
    property bool showSpotify: false
    signal spotifyRequested(bool show)

    Loader {
        anchors.fill: parent
        active: page.showSpotify
        z: 1
        sourceComponent: SpotifyAuthorizationScreen { onBackRequested: page.spotifyRequested(false) }
    }

    Column {
        visible: !page.showSpotify
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        Label {
            text: S.tabDiscover
            color: "white"
            font.pixelSize: 20
            font.bold: true
        }
        Repeater {
            model: [{ key: "spotify", label: "Spotify" }, { key: "tidal", label: "TIDAL" }]
            delegate: ItemDelegate {
                required property var modelData
                objectName: "dacApp-" + modelData.key
                width: parent.width
                height: 92
                background: Rectangle { radius: 12; color: "#1C1C1C" }
                contentItem: RowLayout {
                    spacing: 16
                    Rectangle {
                        Layout.preferredWidth: 56
                        Layout.preferredHeight: 56
                        radius: 12
                        color: modelData.key === "spotify" ? "#1BB04A" : "#2A2A2A"
                        Label { anchors.centerIn: parent; text: modelData.label.charAt(0); color: "white"; font.pixelSize: 26; font.bold: true }
                    }
                    Label { Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; text: modelData.label; color: "white"; font.pixelSize: 16 }
                    ForwardChevron { color: "#8D8E91"; font.pixelSize: 26 }
                }
                onClicked: {
                    if (modelData.key === "spotify") page.spotifyRequested(true)
                    else if (!DacExternalAppLauncher.openTidal())
                        ToastUtils.show(S.message("appNotInstalled", ["TIDAL"], S.localeName), 2000)
                }
            }
        }
    }
}
