import QtQuick
import QtQuick.Controls
import Vessany

// An Apple Music hit's sheet: the entries its page offers, under the row it
// opened from.
Menu {
    id: menu
    objectName: "searchAppleMenu"
    property var options: []
    // Each entry is named this followed by its key.
    property string entryName: "searchAppleOption_"
    signal chosen(string key)
    width: 280
    margins: 12

    // Under the right end of `row` (none: the top right of `page`), kept inside `page`.
    function show(page, row, entries) {
        options = entries
        const at = row ? row.mapToItem(page, row.width - width, row.height) : Qt.point(page.width - width, 0)
        popup(page, at.x, at.y)
    }

    Instantiator {
        model: menu.options
        delegate: MenuItem {
            objectName: menu.entryName + modelData.key
            text: ShellServices.uiText(modelData.label, S.localeName)
            onTriggered: menu.chosen(modelData.key)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
