import QtQuick
import Vessany

// The DAC's model picture in its 76 x 30 box; the generic devices icon when it cannot load.
DeviceModelPicture {
    width: 76; height: 30
    fallback: "qrc:/Vessany/assets/images/models/generic_player.svg"
}
