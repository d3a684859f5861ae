import QtQuick
import QtQuick.Controls
import Vessany

// What a storage listing shows instead of its rows: the loading indicator,
// the failed listing with Retry, or "No files".
Item {
    id: states
    // Object names: <namePrefix>-loading, -error, -empty.
    property string namePrefix
    property bool loading
    property string errorText
    property bool empty
    signal retry()

    GifLoadingWidget {
        objectName: states.namePrefix + "-loading"
        anchors.centerIn: parent
        visible: states.loading
    }
    ErrorStateView {
        objectName: states.namePrefix + "-error"
        anchors.fill: parent
        visible: !states.loading && states.errorText !== ""
        message: states.errorText
        onRetry: states.retry()
    }
    Column {
        objectName: states.namePrefix + "-empty"
        anchors.centerIn: parent
        visible: !states.loading && states.errorText === "" && states.empty
        spacing: 8
        DacTintedIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64; height: 64
            source: "qrc:/Vessany/assets/images/svg/icon_folder.svg"
            tint: ThemeProvider.secondaryTextColor
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.noFiles
            color: ThemeProvider.secondaryTextColor
            font.pixelSize: 15
        }
    }
}
