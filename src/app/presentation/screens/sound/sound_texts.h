#pragma once
#include "app_export.h"
#include "generated/l10n/message_catalogue.h"
#include <QList>
#include <QString>

// Texts the sound pages share: preset names and the catalogue of a locale
// name as `S.localeName` gives it.
namespace SoundTexts {
APP_EXPORT MessageCatalogue catalogueFor(const QString& localeName);
// The localised name of a built-in tone preset; the preset's own label otherwise.
APP_EXPORT QString tonePresetLabel(const MessageCatalogue& s, const QString& id, const QString& fallback);
// The label of the built-in preset equal to `bands`, or "Custom".
APP_EXPORT QString tonePresetLabelFor(const MessageCatalogue& s, const QList<int>& bands);
}  // namespace SoundTexts
