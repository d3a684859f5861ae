import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The player's about entries: its information, its firmware and the factory
// reset; below, where its readers need it, the maker's filing number, which
// opens the filing site.
DevicesPageFrame {
    id: page
    objectName: "aboutScreen"
    property string screenName
    pageTitle: S.about
    // The rows, and the filing line at the foot under them.
    bodyMinimumHeight: 16 + rows.implicitHeight + 16 + 50 + 16
    readonly property url filingSite: "https://beian.miit.gov.cn/"
    onBackRequested: navigation.back()

    AboutFilingLine { id: filingLine; localeName: S.localeName }

    function push(name) { AppNavigator.push(page, name, { bottomBarBehavior: BottomBarBehavior.HideOnScroll }) }
    function openFilingSite() {
        if (!Qt.openUrlExternally(filingSite)) console.warn("[AboutScreen] Could not launch " + filingSite)
    }

    Rectangle {
        anchors { top: parent.top; topMargin: 16; horizontalCenter: parent.horizontalCenter }
        width: Math.min(page.width - 32, 720)
        height: rows.implicitHeight
        radius: 12
        color: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
        Column {
            id: rows
            width: parent.width
            Repeater {
                model: [{ id: "about-device-info", key: "deviceInfo", route: "DeviceInfoScreen" },
                        { id: "about-firmware", key: "firmwareUpgrade", route: "FirmwareUpgradeScreen" },
                        { id: "about-restore", key: "restoreFactoryButton", route: "RestoreFactoryScreen" }]
                delegate: ItemDelegate {
                    id: aboutRow
                    required property var modelData
                    objectName: modelData.id
                    width: rows.width
                    height: 56
                    // A delegate takes no focus of its own: the row leads on, so Tab stops on it.
                    focusPolicy: Qt.TabFocus
                    onClicked: page.push(modelData.route)
                    background: Rectangle { color: aboutRow.hovered || aboutRow.visualFocus ? Qt.rgba(0.32, 0.78, 1, 0.12) : "transparent"; radius: 12 }
                    contentItem: RowLayout {
                        Text { Layout.fillWidth: true; text: S.message(modelData.key, [], S.localeName); color: page.textColor; font.pixelSize: 16; elide: Text.ElideRight }
                        ForwardChevron { color: page.mutedColor; font.pixelSize: 24 }
                    }
                    FocusRing {}
                }
            }
        }
    }

    Text {
        objectName: "aboutFilingNumber"
        visible: filingLine.shown
        anchors { bottom: parent.bottom; bottomMargin: 50; horizontalCenter: parent.horizontalCenter }
        text: filingLine.number
        color: "#606469"
        font.pixelSize: 12
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.openFilingSite() }
        activeFocusOnTab: visible
        Keys.onReturnPressed: page.openFilingSite()
        Keys.onEnterPressed: page.openFilingSite()
        Keys.onSpacePressed: page.openFilingSite()
        FocusRing { visible: parent.activeFocus }
    }
}
