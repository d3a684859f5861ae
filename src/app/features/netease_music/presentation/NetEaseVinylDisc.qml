import QtQuick
import Vessany

// The disc that peeks out from behind an album cover.
AlbumVinylDisc {}
