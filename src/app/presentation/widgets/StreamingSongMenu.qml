import QtQuick
import QtQuick.Controls
import Vessany

// A streaming song's own entries ({key, label}, as its sheet offers them),
// under the row it opened from. "remove" is the page's own entry.
Menu {
    id: menu
    property var options: []
    // Each entry is named this followed by its key; the remove entry may have a name of its own.
    property string entryName
    property string removeName: entryName + "remove"
    signal chosen(string key)
    width: 280
    margins: 12

    // Under the right end of `row` (none: the top right of `page`, `topY` down), kept inside `page`.
    function show(page, row, entries, topY) {
        options = entries
        const at = row ? row.mapToItem(page, row.width - width, row.height) : Qt.point(page.width - width, topY ?? 0)
        popup(page, at.x, at.y)
    }

    Instantiator {
        model: menu.options
        delegate: MenuItem {
            // A delegate being torn down for new options no longer sees the menu.
            objectName: !menu ? "" : modelData.key === "remove" ? menu.removeName : menu.entryName + modelData.key
            text: modelData.key === "remove" ? S.remove : ShellServices.uiText(modelData.label, S.localeName)
            onTriggered: menu.chosen(modelData.key)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
