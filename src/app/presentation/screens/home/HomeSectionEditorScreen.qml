import QtQuick
import Vessany

// Orders the home sections and hides the ones the user does not need.
HomeLayoutEditor {
    objectName: "home-section-editor"
    property string screenName
    pageTitle: S.homeSectionEditorTitle
    hint: S.homeSectionEditorHint
    provider: HomeSectionsProvider
    keyPrefix: "home-section"
    labelFor: function (id) {
        return ({ shortcuts: S.homeSectionShortcuts, apps: S.homeSectionApps, recent: S.homeSectionRecent,
                  albums: S.homeSectionAlbums, artists: S.homeSectionArtists, library: S.musicLibrary })[id] || id
    }
}
