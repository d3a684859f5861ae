#include "data/models/sound/eq_editor_snapshot.h"
#include "data/models/sound/room_correction_report.h"
#include "data/models/sound/sound_reply_limits.h"
#include "data/services/device_api/sound_processing_records.h"
#include "fuzz_targets.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

// Any EQ status, sound-processing status or room report: the lists read
// stay within their ceilings, every preset has its fixed bands, and curves
// are read whole or not at all.
int fuzzSoundReplies(const std::uint8_t* data, std::size_t size) {
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();
    const EqEditorSnapshot eq = EqEditorSnapshot::fromJson(root);
    if (eq.presets.size() > SoundReplyLimits::kMaxPresets) std::abort();
    for (const PeqPreset& p : eq.presets)
        if (p.bands.size() != PeqPreset::kBandCount) std::abort();
    if (eq.preset.bands.size() != PeqPreset::kBandCount) std::abort();
    const SoundProcessingStatus status = SoundProcessingStatus::fromJson(root);
    if (status.profiles && status.profiles->size() > SoundReplyLimits::kMaxProfiles) std::abort();
    const RoomCorrectionReport report = RoomCorrectionReport::fromJson(root.value(QStringLiteral("report")).toObject());
    if (report.curves.frequencyHz.size() > SoundReplyLimits::kMaxCurvePoints) std::abort();
    if (report.curves.isValid() && report.curves.leftBeforeDb.size() != report.curves.frequencyHz.size()) std::abort();
    return 0;
}
VSN_FUZZ_ENTRY(fuzzSoundReplies)
