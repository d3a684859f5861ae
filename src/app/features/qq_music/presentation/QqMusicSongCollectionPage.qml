import QtQuick
import Vessany

// "liked" or "recent", as the mine tab opens it.
QqMusicLibraryPage {}
