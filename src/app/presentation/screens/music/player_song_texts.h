#pragma once
#include "app_export.h"
#include <QString>
#include <QVariantList>

class UiTextContext;

class LocaleProvider;

// The texts the page's song actions show: catalogue messages by key and UI
// literals through the text gate, in the user's language (Chinese without one).
class APP_EXPORT PlayerSongTexts {
public:
    static QString catalogue(const LocaleProvider* locale, const QString& key, const QVariantList& arguments = {});
    static QString gate(const LocaleProvider* locale, const QString& literal);
    static UiTextContext context(const LocaleProvider* locale);
};
