import QtQuick
import QtQuick.Controls
import Vessany

// One quality of the sheet: its icon, title with the membership mark, the
// description, and the switching spinner or the tick of the playing quality.
Item {
    id: row
    property var option: ({})
    property real sizeScale: 1
    // The hosting sheet's text colours.
    property color textColor: "white"
    property color secondaryTextColor: "#8A9099"
    signal tapped()
    objectName: "netease-quality-" + option.wire
    implicitHeight: Math.max(24 * scale, texts.implicitHeight)
    Accessible.role: Accessible.Button
    Accessible.name: option.title
    Accessible.checkable: true
    Accessible.checked: option.selected === true

    Image {
        id: icon
        objectName: option.wire === "standard" ? "netease-quality-standard-icon"
                    : option.wire === "dolby" ? "netease-quality-dolby-icon" : ""
        anchors.verticalCenter: parent.verticalCenter
        width: 24 * row.sizeScale; height: width
        sourceSize: Qt.size(48, 48)
        fillMode: Image.PreserveAspectFit
        source: option.icon
    }
    Column {
        id: texts
        x: icon.width + 12 * row.sizeScale
        width: row.width - x - 10 * row.sizeScale - mark.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4 * row.sizeScale
        Row {
            width: parent.width
            spacing: 6 * row.sizeScale
            Text {
                id: titleText
                width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + parent.spacing : 0))
                text: option.title
                textFormat: Text.PlainText
                color: option.selected ? "#FF3A3A" : row.textColor
                font.pixelSize: 14
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Image {
                id: badge
                objectName: option.badgeKey
                visible: option.badge !== ""
                anchors.verticalCenter: titleText.verticalCenter
                height: 12 * row.sizeScale
                width: (option.badgeKey === "netease-quality-vip-vector-badge" ? 27 : 30) * row.sizeScale
                sourceSize: Qt.size(width * 2, height * 2)
                source: option.badge
            }
        }
        Text {
            width: parent.width
            text: option.description
            textFormat: Text.PlainText
            color: row.secondaryTextColor
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Item {
        id: mark
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 20 * row.sizeScale; height: width
        AccentSpinner {
            anchors.fill: parent
            visible: option.switching === true
            running: visible && EnclosingPopup.opened
            accent: "#FF3A3A"
        }
        Image {
            anchors.fill: parent
            visible: option.switching !== true && option.selected === true
            sourceSize: Qt.size(40, 40)
            source: "qrc:/Vessany/assets/images/netease_quality/quality_selected.svg"
        }
    }
    PressArea {
        anchors.fill: parent
        enabled: option.enabled === true
        Accessible.role: Accessible.RadioButton
        Accessible.name: option.title || ""
        onClicked: row.tapped()
    }
}
