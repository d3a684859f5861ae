import QtQuick
import QtQuick.Controls
import Vessany

// The NetEase pages' top bar: back, the service's mark in the middle, and
// on the right search, reload or an empty slot so the mark stays centred.
Item {
    id: bar
    height: 54
    // "search", "refresh" or "" (nothing on the right).
    property string action: ""
    signal back()
    signal search()
    signal refresh()

    ToolButton {
        objectName: "netease-back"
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        width: 48; height: 48
        Accessible.name: S.back
        onClicked: bar.back()
        BackChevron { anchors.centerIn: parent; width: 24; height: 24; tint: "white" }
    }
    NetEaseLogo { anchors.centerIn: parent; height: 24 }
    ToolButton {
        objectName: "netease-search"
        visible: bar.action === "search"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: 48; height: 48
        Accessible.name: S.search
        onClicked: bar.search()
        DacTintedIcon {
            anchors.centerIn: parent
            width: 20; height: 20
            source: "qrc:/Vessany/assets/images/svg/icon_music_library_search.svg"
            tint: "white"
        }
    }
    ToolButton {
        objectName: "netease-reload"
        visible: bar.action === "refresh"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: 48; height: 48
        Accessible.name: S.retry
        onClicked: bar.refresh()
        // A circular arrow.
        Canvas {
            anchors.centerIn: parent
            width: 24; height: 24
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = "white"
                ctx.lineWidth = 2
                ctx.beginPath()
                ctx.arc(12, 12, 8, Math.PI * 0.25, Math.PI * 1.85)
                ctx.stroke()
                ctx.fillStyle = "white"
                ctx.beginPath()
                ctx.moveTo(20.5, 4); ctx.lineTo(21, 11); ctx.lineTo(14.5, 8.5)
                ctx.closePath()
                ctx.fill()
            }
        }
    }
}
