#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "features/room_correction/dsp/room_correction_design.h"

// The design's result as the report and the player's staging read it: the
// keys in their fixed order, the curves under "curves".
namespace RoomCorrectionResultJson {
APP_EXPORT OrderedJson toJson(const RoomCorrectionDesignResult& result);
// The parts the stored report shares with it.
APP_EXPORT QList<OrderedJson> peaks(const QList<RoomCorrectionDsp::CorrectionPeak>& list);
APP_EXPORT OrderedJson curves(const RoomCorrectionDesignResult& result);
}
