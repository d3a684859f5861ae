import QtQuick
import QtQuick.Controls
import Vessany

// The frame shared by the add-device pages: the theme's background, a
// transparent title bar with a back arrow, a centred title and a right slot.
Page {
    id: frame
    property string pageTitle: ""
    property bool showBack: true
    property bool titleBusy: false
    default property alias content: body.data
    property alias trailing: trailingSlot.data
    signal backRequested()
    // Moves on from this page, wrapped in a route or not.
    readonly property PageNavigation navigation: PageNavigation { page: frame }
    // What the page's trailing end keeps free for the shell's floating volume button
    // (BottomChromeScope.trailingLane); 0 outside the shell. Content narrower than the
    // page takes off what already lies beyond its own trailing end.
    readonly property real trailingLane: ShellServices.bottomChromeScopeOf(frame, frame.parent).trailingLane
    // The body ends above the shell's chrome and its floating volume button, so
    // none of a form's rows or buttons lies under them; a view inside the body
    // needs no end room of its own for them.
    readonly property real footRoom: ShellServices.bottomChromeScopeOf(frame, frame.parent).footRoom
    // A page whose parts stand in fixed places (no view of its own) names the
    // height they take: a lower body (a low window) is laid out that high and
    // scrolls, so the parts neither squeeze over each other nor run under the chrome.
    property real bodyMinimumHeight: 0
    // Escape and the mouse's back button ask the page, like its back arrow.
    function handleBack() { frame.backRequested() }

    readonly property int themeIndex: ThemeProvider.theme
    readonly property color pageColor: themeIndex === 2 ? "#030305" : themeIndex === 1 ? "#F4F6FA" : "#081721"
    readonly property color textColor: themeIndex === 1 ? "#14161A" : "#FFFFFF"
    readonly property color mutedColor: themeIndex === 1 ? "#5E6470" : "#8D8E91"
    readonly property color cardColor: themeIndex === 1 ? "#FFFFFF" : Qt.rgba(1, 1, 1, 0.07)
    readonly property color sheetColor: themeIndex === 2 ? "#17181A" : themeIndex === 1 ? "#F4F6FA" : "#15313D"

    background: Rectangle {
        color: frame.pageColor
        // Drawn backdrop: a soft glow towards the top, by theme.
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: frame.themeIndex === 1 ? "#E3ECFA" : frame.themeIndex === 2 ? "#14161C" : "#0F3A52" }
                GradientStop { position: 0.55; color: "transparent" }
            }
        }
    }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        ToolButton {
            objectName: "backButton"
            visible: frame.showBack
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            BackChevron { anchors.centerIn: parent; width: 22; height: 22; tint: frame.textColor }
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            ToolTip.text: S.back
            Accessible.name: S.back
            FocusRing {}
            onClicked: frame.backRequested()
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            Text {
                objectName: "pageTitle"
                text: frame.pageTitle
                color: frame.textColor
                font.pixelSize: 18
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
            }
            BusyIndicator {
                visible: frame.titleBusy
                running: visible
                width: 12; height: 12
                anchors.verticalCenter: parent.verticalCenter
                padding: 0
            }
        }
        Item {
            id: trailingSlot
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: childrenRect.width; height: childrenRect.height
        }
    }

    ChromeClearBody {
        id: bodyView
        objectName: "devicesPageBody"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        footRoom: frame.footRoom
        contentHeight: frame.bodyMinimumHeight
        Item {
            id: body
            anchors.fill: parent
        }
    }
}
