#pragma once
#include <QString>
#include <QtGlobal>

class S;

// The shape of the tables that tools/gen_ui_text.py writes. Text tables are
// sorted by their first column, code unit by code unit, for binary search.
struct UiTextIndexEntry {
    const char16_t* text;
    QString (S::*message)() const;
};

struct UiTextParameterizedPattern {
    const char16_t* pattern;  // PCRE2 form, anchored, one capture group
    const char* key;          // one-argument message of S
    bool throughIndex;        // the captured value is itself looked up first
};

struct UiTextExactRow {
    const char16_t* source;
    const char16_t* english;
};

// The English template holds U+0001 and U+0002 where groups 1 and 2 go.
struct UiTextPatternRow {
    const char16_t* pattern;
    const char16_t* english;
    bool nested;  // group 1 is rendered before it is put in
};

struct UiTextCharacterRow {
    char32_t from;
    char32_t to;
};

struct UiTextPhraseRow {
    const char16_t* source;
    const char16_t* hongKong;
    const char16_t* taiwan;
};

// A template of the tables that carry the English rendering into another
// language: {1}, {2} mark the groups. A counting template (countGroup > 0)
// has forms zero, one, two, few, many, other, chosen by group countGroup;
// a plain one only the last.
struct UiTextTemplate {
    int countGroup;
    const char16_t* forms[6];
};

// One language's texts of the rendering's English texts (sorted, ended by a
// null row) and its templates of the translation patterns, in list order; a
// template without forms is not translated yet.
struct UiTextLanguageTable {
    const char* language;
    const UiTextExactRow* exact;
    int exactCount;
    const UiTextTemplate* templates;
};

struct UiTextTables {
    const UiTextIndexEntry* index;
    int indexCount;
    const UiTextParameterizedPattern* parameterized;
    int parameterizedCount;
    const UiTextExactRow* exactEnglish;
    int exactEnglishCount;
    const UiTextPatternRow* patternEnglish;
    int patternEnglishCount;
    const UiTextCharacterRow* charactersHongKong;
    int charactersHongKongCount;
    const UiTextCharacterRow* charactersTaiwan;
    int charactersTaiwanCount;
    const UiTextPhraseRow* phrases;
    int phraseCount;
    const char16_t* const* translationPatterns;  // anchored, lazy groups; one per English pattern
    const int* translationTrialOrder;
    int translationPatternCount;
    const UiTextLanguageTable* languages;
    int languageCount;
};

const UiTextTables& uiTextTables();
