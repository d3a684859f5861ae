import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Spotify on a DAC: the DAC is a Spotify Connect target, so the Spotify app
// is the remote. Shown in place of the DAC's Discover page, or as a route.
Rectangle {
    id: page
    objectName: "spotifyAuthorizationScreen"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property real contentScale: controller.scale(width)
    signal backRequested()
    color: "black"

    SpotifyAuthorizationController {
        id: controller
        launcher: DacExternalAppLauncher
        onMessageRequested: (key, colour) => snack.show(S.message(key, [], S.localeName), colour)
    }
    Component.onCompleted: controller.check()
    Connections {
        target: Qt.application
        function onStateChanged() { if (Qt.application.state === Qt.ApplicationActive) controller.check() }
    }

    function handleBack() {
        if (!navigation.back()) page.backRequested()
    }
    Keys.onEscapePressed: event => { event.accepted = true; page.handleBack() }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, body.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ColumnLayout {
            id: body
            width: parent.width
            spacing: 0
            Item { Layout.preferredHeight: 122 * page.contentScale }
            // A wordmark drawn for this app: a green disc with three arcs and the name.
            Row {
                id: logo
                objectName: "spotifyLogo"
                Layout.alignment: Qt.AlignHCenter
                readonly property real logoWidth: controller.logoWidth(page.width)
                height: logoWidth / 3.625
                spacing: height * 0.18
                Rectangle {
                    width: logo.height
                    height: logo.height
                    radius: height / 2
                    color: "#1BB04A"
                    Column {
                        anchors.centerIn: parent
                        spacing: parent.height * 0.09
                        Repeater {
                            model: [0.62, 0.52, 0.42]
                            delegate: Rectangle {
                                required property real modelData
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: logo.height * modelData
                                height: logo.height * 0.08
                                radius: height / 2
                                color: "black"
                                rotation: -4
                            }
                        }
                    }
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Spotify"
                    color: "white"
                    font.pixelSize: logo.height * 0.72
                    font.bold: true
                }
            }
            Item { Layout.preferredHeight: 66 * page.contentScale }
            Label {
                objectName: "spotifyTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: S.spotifyAuthorizationTitle
                color: "white"
                font.pixelSize: 16
                font.weight: Font.Medium
            }
            Item { Layout.preferredHeight: 12 }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: S.spotifyAuthorizationDescription
                color: "#8D8E91"
                font.pixelSize: 14
                lineHeight: 1.5
            }
            Item { Layout.preferredHeight: 20 }
            Button {
                objectName: "spotifyLearnMore"
                Layout.alignment: Qt.AlignHCenter
                Layout.minimumWidth: 88
                Layout.minimumHeight: 32
                flat: true
                contentItem: Label { text: S.spotifyLearnMore; color: "#1BB04A"; font.pixelSize: 14; horizontalAlignment: Text.AlignHCenter }
                onClicked: controller.openDetails()
                FocusRing {}
            }
            Item { Layout.preferredHeight: 52 * page.contentScale }
            Button {
                id: spotifyButton
                objectName: "spotifyButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 272
                Layout.preferredHeight: 52
                enabled: controller.checked
                background: Rectangle { radius: 26; color: "#1BB04A"; opacity: spotifyButton.enabled ? 1 : 0.7 }
                contentItem: Label {
                    objectName: "spotifyButtonLabel"
                    text: S.message(controller.buttonKey, [], S.localeName)
                    color: "white"
                    font.pixelSize: 16
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: controller.pressButton()
                FocusRing {}
            }
            Item { Layout.preferredHeight: 56 + 76 }
        }
    }

    BackButton {
        objectName: "spotifyBack"
        // Anchored, so it stands on the reading side in a mirrored layout.
        anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 24 }
        tint: "white"
        onClicked: page.handleBack()
    }

    Rectangle {
        id: snack
        objectName: "spotifySnack"
        property alias text: snackText.text
        function show(message, colour) { text = message; color = colour; visible = true; hideTimer.restart() }
        visible: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 96
        width: Math.min(parent.width - 32, snackText.implicitWidth + 32)
        height: snackText.implicitHeight + 24
        radius: 8
        Label { id: snackText; anchors.centerIn: parent; width: parent.width - 32; wrapMode: Text.WordWrap; color: "white" }
        Timer { id: hideTimer; interval: 3000; onTriggered: snack.visible = false }
    }
}
