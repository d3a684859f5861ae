#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <optional>

// One of the ten built-in tone EQ curves, lowest band first.
struct APP_EXPORT ToneEqualizerPreset {
    QString id;
    QString label;  // shown when no localised name is known
    QList<int> levels;

    // In display and matching order.
    static const QList<ToneEqualizerPreset>& builtIn();
    // The first built-in preset equal to `bands` element by element.
    static std::optional<ToneEqualizerPreset> matchBuiltIn(const QList<int>& bands);
    // Position of `id` in the built-in list; -1 when none.
    static int indexOf(const QString& id);
};
