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
};

const UiTextTables& uiTextTables();
