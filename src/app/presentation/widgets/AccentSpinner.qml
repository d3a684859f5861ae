import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// A busy indicator in a page's own accent. The app's style draws its spinner in
// the Material accent and ignores the palette, so a spinner tinted through
// `palette.dark` stayed the theme's blue.
BusyIndicator {
    property color accent: Material.accent
    Material.accent: accent
    // Spins only while shown, and inside a popup only while the popup is open.
    running: visible && EnclosingPopup.opened
}
