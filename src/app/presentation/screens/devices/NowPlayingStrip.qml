import QtQuick
import Vessany

// Cover, title and artist of what the connected player plays; empty without a track.
Item {
    id: strip
    objectName: "nowPlayingStrip"
    required property DeviceScreenController controller
    property color primaryColor: "white"
    property color secondaryColor: "grey"
    implicitHeight: controller.hasTrack ? 48 : 0
    visible: controller.hasTrack

    Rectangle {
        id: coverBox
        // Anchored, so that mirroring moves it to the right with the text beside it.
        anchors { left: parent.left; top: parent.top }
        width: 48; height: 48
        radius: 4
        color: "#333333"
        clip: true
        Image {
            id: cover
            objectName: "nowPlayingCover"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(96, 96)
            source: strip.controller.coverSource
            // Every failure falls back to the title's placeholder picture.
            onStatusChanged: if (status === Image.Error && source != strip.controller.coverFallback) source = strip.controller.coverFallback
        }
    }
    Column {
        anchors { left: coverBox.right; leftMargin: 12; right: parent.right; verticalCenter: coverBox.verticalCenter }
        spacing: 4
        Text {
            objectName: "nowPlayingTitle"
            width: parent.width
            text: strip.controller.trackTitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft  // next to the cover in either direction
            elide: Text.ElideRight
            color: strip.primaryColor
            font.pixelSize: 14; font.weight: Font.Medium
        }
        Text {
            objectName: "nowPlayingArtist"
            width: parent.width
            text: strip.controller.trackArtist
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            color: strip.secondaryColor
            font.pixelSize: 12
        }
    }
}
