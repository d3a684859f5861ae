import QtQuick
import Vessany

// NetEase's playing cover: dimmed 70 %, red bars.
CoverPlayingOverlay {
    objectName: "netease-playing-cover-overlay"
    barColor: "#FF3A3A"
}
