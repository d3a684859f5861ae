#pragma once
#include "app_export.h"
#include <QString>
#include <memory>
#include <optional>

// Toneless pinyin of one character; other characters give any text that does
// not begin with A to Z. Nothing when the conversion itself failed (the
// reason goes to `error`).
class APP_EXPORT PinyinConverter {
public:
    virtual ~PinyinConverter();
    virtual std::optional<QString> pinyin(const QString& character, QString* error = nullptr) const = 0;

    // ICU's "[:Han:] Han-Latin; Latin-ASCII": only Han characters are folded,
    // so "é" stays itself and files under "#".
    static std::unique_ptr<PinyinConverter> createIcu();
};
