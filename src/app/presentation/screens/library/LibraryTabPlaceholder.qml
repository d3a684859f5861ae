import QtQuick
import QtQuick.Controls
import Vessany

// A library tab that is not built yet.
Item {
    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: S.featureDevelopment
        font.pixelSize: 18
        color: ThemeProvider.secondaryTextColor
    }
}
