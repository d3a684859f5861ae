import QtQuick
import Vessany

// The services' own sheets that their flows open from C++, held by the window from the start.
Repeater {
    model: AppNavigator.rootSheetUrls()
    delegate: Loader { source: modelData }
}
