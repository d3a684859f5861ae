import QtQuick
import Vessany

// NetEase's equaliser mark: the shared cover bars, red by default.
CoverPlayingBars {
    objectName: "netease-playing-eq-indicator"
    color: "#FF3A3A"
}
