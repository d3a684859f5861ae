import QtQuick
import QtQuick.Controls
import Vessany

// Five pills that switch the page the player shows on its own screen; the
// playback and VU pills open the style choices first.
Row {
    id: rail
    // The mode the user tapped: "spectrum", "player", "vuMeter", "lyrics" or "artLyrics".
    signal selected(string mode)
    readonly property var items: [
        { mode: "spectrum", icon: "icon_player_show_spectrum.svg", label: S.spectrumOnDevice },
        { mode: "player", icon: "icon_player_open_device_screen.svg", label: S.homePlayerDisplayPlayback },
        { mode: "vuMeter", icon: "icon_player_show_vu_meter.svg", label: S.vuMeterOnDevice },
        { mode: "lyrics", icon: "icon_player_lyrics.svg", label: S.lyricsOnDevice },
        { mode: "artLyrics", icon: "icon_player_show_art_lyrics.svg", label: S.artLyricsOnDevice }
    ]
    height: 44
    spacing: 12
    Repeater {
        model: rail.items
        AbstractButton {
            id: pill
            required property var modelData
            objectName: "home-player-display-" + modelData.mode
            width: (rail.width - 4 * rail.spacing) / 5
            height: rail.height
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            ToolTip.text: modelData.label
            ToolTip.visible: hovered
            background: Rectangle {
                radius: 22
                color: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, pill.down ? 0.14 : 0.08)
                                             : Qt.rgba(1, 1, 1, pill.down ? 0.18 : pill.hovered ? 0.14 : 0.1)
            }
            contentItem: Item {
                objectName: "home-player-display-tap-" + pill.modelData.mode
                Image {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    sourceSize: Qt.size(48, 48)
                    source: "qrc:/Vessany/assets/images/svg/" + pill.modelData.icon
                }
            }
            FocusRing { }
            onClicked: rail.selected(modelData.mode)
        }
    }
}
