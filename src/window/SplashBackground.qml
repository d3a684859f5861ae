import QtQuick

// The splash's backdrop: near black with a faint blue glow behind the
// wordmark. The window draws it for its first frame, before the app's pages
// are loaded; the splash page draws the same under its wordmark.
Rectangle {
    color: "#030305"
    EllipticalGlow {
        anchors.fill: parent
        centerY: height * 0.42
        radiusX: width * 0.7
        radiusY: height * 0.55
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#14233F" }
            GradientStop { position: 1.0; color: "#030305" }
        }
    }
}
