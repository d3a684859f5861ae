#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The audio format a DAC reports through its tunnel (report 0x64).
struct APP_EXPORT DacAudioFormatInfo {
    QString format;  // "PCM", "DSD", "DOP" or "MQA"
    qint64 sampleRate = 0;
    QString rateLabel;  // "44.1", "48", "DSD64"
    QString unit;       // "kHz", or empty for DSD multiples
    // Carried over from an earlier input source and not confirmed since: screens show no format.
    bool stale = false;
    bool operator==(const DacAudioFormatInfo&) const = default;

    static std::optional<DacAudioFormatInfo> parse(const QVariant& raw);
    static std::optional<DacAudioFormatInfo> fromBytes(const QList<int>& bytes);
    // "44.1 kHz", or "DSD64" alone.
    QString compactLabel() const;
    DacAudioFormatInfo copyWith() const;
    // 48000 → "48", 44100 → "44.1", 11025 → "11".
    static QString pcmRateLabel(qint64 sampleRate);
};
