#pragma once
#include <QString>

// The package of Kugou's app on the player: how the device names its tracks
// and plays.
namespace KugouMusicPackage {
inline const QString kName = QStringLiteral("com.vessany.kugouhifi");
}
