#pragma once
#include "data/models/streaming/third_party_music_info.h"
#include <QMetaType>
#include <QString>
#include <optional>

// Data-table column types several tests use. Tests of one folder are
// compiled together, where a type may be declared only once.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<ThirdPartyMusicInfo>)
