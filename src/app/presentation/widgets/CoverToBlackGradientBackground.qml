import QtQuick

// A static gradient from a cover colour to black behind detail pages.
Rectangle {
    id: root
    objectName: "cover-to-black-gradient-background"
    property var topColor: undefined
    property var paletteColors: []
    default property alias content: holder.data
    readonly property color resolvedTop: paletteColors && paletteColors.length ? paletteColors[0]
                                       : (topColor !== undefined ? topColor : "#242424")
    gradient: Gradient {
        GradientStop { position: 0.0; color: root.resolvedTop }
        GradientStop { position: 0.55; color: Qt.rgba(root.resolvedTop.r * 0.45, root.resolvedTop.g * 0.45, root.resolvedTop.b * 0.45, 1) }
        GradientStop { position: 1.0; color: "black" }
    }
    Item { id: holder; anchors.fill: parent }
}
