import QtQuick
import QtQuick.Controls
import Vessany

// Below the play queue: the files the device's folder continuation would play
// next, the first three, or all it sent once expanded. The expanded state is
// its own and survives new data.
Column {
    id: footer
    // { files: [names], total_count, folder_path }
    property var preview: ({})
    property string title
    property string expandLabel
    property string collapseLabel
    property string truncatedNote
    // A function from the total to the text beside the heading.
    property var countLabel: (n) => String(n)
    property color color: "white"
    property bool expanded: false
    readonly property var files: preview && preview.files ? preview.files : []
    readonly property int totalCount: preview && preview.total_count ? preview.total_count : 0
    readonly property color grey: Qt.color("#9E9E9E")

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Item {
        width: footer.width
        height: 25
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: footer.color; opacity: 0.15 }
    }
    Row {
        width: footer.width
        height: heading.implicitHeight + 4
        spacing: 8
        Text {
            id: heading
            width: Math.min(implicitWidth, footer.width - count.implicitWidth - 8)
            text: footer.title
            textFormat: Text.PlainText
            color: footer.color
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: count
            objectName: "folder-preview-count"
            anchors.baseline: heading.baseline
            text: footer.countLabel(footer.totalCount)
            textFormat: Text.PlainText
            color: footer.grey
            font.pixelSize: 12
        }
    }
    Text {
        width: footer.width
        height: implicitHeight + 6
        text: footer.preview && footer.preview.folder_path ? footer.preview.folder_path : ""
        textFormat: Text.PlainText
        color: footer.color
        opacity: 0.55
        font.pixelSize: 12
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Repeater {
        model: FolderContinuationPreviewRules.rowCount(footer.files.length, footer.expanded)
        Row {
            objectName: "folder-preview-row"
            width: footer.width
            height: 52
            spacing: 8
            Text {
                objectName: "folder-preview-position"
                width: 34
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: FolderContinuationPreviewRules.positionText(index)
                color: footer.grey
                font.pixelSize: 13
            }
            Text {
                width: parent.width - 42
                anchors.verticalCenter: parent.verticalCenter
                text: footer.files[index]
                textFormat: Text.PlainText
                color: footer.color
                font.pixelSize: 16
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    Text {
        objectName: "folder-preview-truncated"
        visible: FolderContinuationPreviewRules.showsTruncatedNote(footer.totalCount, footer.files.length)
        width: footer.width
        topPadding: 4
        horizontalAlignment: Text.AlignHCenter
        text: footer.truncatedNote
        textFormat: Text.PlainText
        color: footer.grey
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }
    Item {
        visible: FolderContinuationPreviewRules.showsToggle(footer.files.length)
        width: footer.width
        height: toggle.implicitHeight
        ToolButton {
            id: toggle
            objectName: "folder-preview-toggle"
            anchors.horizontalCenter: parent.horizontalCenter
            leftPadding: 16
            rightPadding: 16
            Accessible.role: Accessible.Button
            Accessible.name: label.text
            ToolTip.visible: hovered
            ToolTip.text: label.text
            contentItem: Row {
                spacing: 4
                Text { anchors.verticalCenter: parent.verticalCenter; text: footer.expanded ? "\u25B4" : "\u25BE"; color: footer.grey; font.pixelSize: 16 }
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    text: footer.expanded ? footer.collapseLabel : footer.expandLabel
                    textFormat: Text.PlainText
                    color: footer.grey
                    font.pixelSize: 12
                }
            }
            onClicked: footer.expanded = !footer.expanded
        }
    }
}
