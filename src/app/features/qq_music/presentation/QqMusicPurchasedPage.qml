import QtQuick
import Vessany

QqMusicLibraryPage { kind: "purchased" }
