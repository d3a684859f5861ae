#pragma once
#include <QtGlobal>

// The shape of the tables that tools/gen_catalogue.py writes. Every locale
// table lists only the keys it has, sorted by key index.
struct CatalogueEntry {
    qint16 key;
    const char16_t* text;         // the other form of a plural message
    const char16_t* const* forms;  // zero, one, two, few, many, other (nullptr where absent), or nullptr
    quint8 countArgument;          // with forms: the argument (1-based) that chooses among them
};

struct CatalogueLocaleTable {
    const char* name;   // "pt_BR"
    int parent;         // index of the table that fills its gaps, or -1
    const CatalogueEntry* entries;
    int count;
};

struct CatalogueData {
    const CatalogueLocaleTable* locales;
    int localeCount;
    int englishLocale;
    int keyCount;
    const char* const* keyNames;
    const quint8* argumentCounts;
    const qint16* aliasOf;  // key whose texts this key repeats in every locale, or -1
};

const CatalogueData& catalogueData();
