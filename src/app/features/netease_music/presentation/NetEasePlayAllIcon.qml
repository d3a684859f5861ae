import QtQuick

// The play-all mark of the NetEase lists, 40 × 40.
Image {
    width: 40; height: 40
    sourceSize: Qt.size(80, 80)
    fillMode: Image.PreserveAspectFit
    source: "qrc:/Vessany/assets/images/netease/icon_play_all.svg"
}
