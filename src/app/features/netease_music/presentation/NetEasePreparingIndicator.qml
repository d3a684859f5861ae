import QtQuick
import Vessany

// NetEase's preparing mark: the shared cover ring, accent red by default.
StreamingPreparingMark {
    objectName: "netease-preparing-indicator"
    color: "#E5484D"
}
