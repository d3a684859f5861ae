import QtQuick
import Vessany

// The free-songs zone's fixed panel on master audio: the title, the
// description with its highlight, the two spectra compared and their labels.
Column {
    id: panel
    objectName: "kugou_free_songs_master_panel"
    spacing: 12
    // The description as styled text, its highlight marked.
    property string description
    Text {
        width: panel.width
        text: S.kugouFreeSongsMasterTitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 18
        font.bold: true
    }
    Text {
        objectName: "kugou-free-songs-master-intro"
        // Its lines end short of the floating volume button's lane as the page scrolls beneath it.
        readonly property real lane: Math.max(0, ShellServices.bottomChromeScopeOf(panel, panel.parent).trailingLane - 16)
        x: LayoutMirroring.enabled ? lane : 0
        width: panel.width - lane
        text: panel.description
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 13
        lineHeight: 1.3
    }
    Item {
        // The figure: the other spectrum at the bottom left, ours at the bottom right.
        width: panel.width
        height: 307 / 353 * 0.57 * panel.width
        KugouSpectrumPicture {
            id: other
            anchors { left: parent.left; bottom: parent.bottom }
            width: 0.48 * panel.width
            height: width * 0.7
            clipped: true
            caption: S.kugouFreeSongsOtherSpectrum
            captionLift: 0.18
            captionWidth: panel.width - ours.width
        }
        KugouSpectrumPicture {
            id: ours
            anchors { right: parent.right; bottom: parent.bottom }
            width: 0.57 * panel.width
            height: parent.height
            clipped: false
            caption: S.kugouFreeSongsHifiSpectrum
            captionLift: 0.3
        }
    }
    Row {
        width: panel.width
        Text {
            width: panel.width / 2
            horizontalAlignment: Text.AlignHCenter
            text: S.kugouFreeSongsOtherAudio
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
        }
        Text {
            width: panel.width / 2
            horizontalAlignment: Text.AlignHCenter
            text: S.kugouFreeSongsHifiAudio
            wrapMode: Text.Wrap
            color: "#F1B471"
            font.pixelSize: 12
        }
    }
}
