import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// Shown until the start-up screens exist.
Page {
    background: Rectangle { color: "#0E0F13" }

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.appTitle
            font.pixelSize: 34
            font.weight: Font.DemiBold
            color: "#F2F4F8"
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Network players, DACs and multi-room"
            font.pixelSize: 15
            color: "#9AA3B2"
        }
        Label {
            objectName: "connectionState"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.deviceNotConnected
            font.pixelSize: 15
            color: "#9AA3B2"
        }
        // Until the settings tab exists, the language can be picked here.
        ComboBox {
            objectName: "languagePicker"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 240
            model: LocaleProvider.languageOptions
            textRole: "nativeName"
            valueRole: "tag"
            currentIndex: model.findIndex(option => option.tag === LocaleProvider.languageTag)
            displayText: S.language + ": " + LocaleProvider.languageDisplayName
            onActivated: LocaleProvider.setLanguageTag(currentValue)
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: visible
        }
    }
}
