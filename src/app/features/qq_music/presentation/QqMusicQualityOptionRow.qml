import QtQuick
import QtQuick.Controls
import Vessany

// One quality of a QQ Music quality sheet: title with its membership mark,
// description, a check when current; a spinner in its place while switching.
ItemDelegate {
    id: row
    required property var option
    property string keyPrefix: "qq-quality-"
    property real scale_: 1
    property color textColor: "white"
    property color secondaryTextColor: "#9EA1A8"
    readonly property bool current: option.selected === true
    objectName: keyPrefix + option.key
    enabled: option.enabled !== false
    opacity: 1
    checkable: false
    Accessible.role: Accessible.Button
    Accessible.checked: current
    Accessible.name: titleText.text
    height: 56 * scale_
    leftPadding: 20 * scale_
    rightPadding: 20 * scale_
    background: Rectangle { color: row.pressed ? Qt.rgba(0.12, 0.83, 0.48, 0.08) : "transparent"; radius: 10 }
    contentItem: Item {
        Column {
            visible: row.option.switching !== true
            anchors.left: parent.left
            anchors.right: check.left
            anchors.rightMargin: 12 * row.scale_
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3 * row.scale_
            Row {
                width: parent.width
                spacing: 6 * row.scale_
                Text {
                    id: titleText
                    width: Math.min(implicitWidth, parent.width - membership.width - 6)
                    text: row.option.titleKey !== "" ? S.message(row.option.titleKey, [], S.localeName) : row.option.title
                    textFormat: Text.PlainText
                    color: row.current ? "#1ED47B" : row.textColor
                    font.pixelSize: 15 * row.scale_
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                QqMusicMembershipMark {
                    id: membership
                    anchors.verticalCenter: titleText.verticalCenter
                    kind: row.option.membership
                    scale_: row.scale_
                }
            }
            Text {
                width: parent.width
                visible: text !== ""
                text: row.option.subtitleKey !== "" ? S.message(row.option.subtitleKey, [], S.localeName) : ""
                textFormat: Text.PlainText
                color: row.secondaryTextColor
                font.pixelSize: 12 * row.scale_
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        QqMusicActionIcon {
            id: check
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.current && row.option.switching !== true
            name: "check"
            color: "#1ED47B"
            size: 20 * row.scale_
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: row.option.switching === true
            running: visible && EnclosingPopup.opened
            width: 24 * row.scale_
            height: 24 * row.scale_
        }
    }
}
