import QtQuick
import QtQuick.Controls
import Vessany

// What stands in for an empty strip: a spinner while loading, else "No data".
Rectangle {
    id: box
    property bool loading: false
    radius: 12
    color: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.05) : Qt.rgba(1, 1, 1, 0.06)
    BusyIndicator {
        anchors.centerIn: parent
        width: 24; height: 24
        visible: box.loading
        running: visible
    }
    Label {
        objectName: "emptySectionText"
        anchors.centerIn: parent
        visible: !box.loading
        text: S.noData
        color: ThemeProvider.secondaryTextColor
        font.pixelSize: 14
    }
}
