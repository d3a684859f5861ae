import QtQuick

// A library tab built the first time it is shown and kept from then on: a
// visit to one tab builds none of the others (their types, objects and
// pictures stay out of memory until the user goes there).
Loader {
    id: loader
    property bool shown: false
    active: false
    onShownChanged: if (shown) active = true
    Component.onCompleted: if (shown) active = true
}
