#include "core/json/json_entry_count.h"
#include <vector>

bool JsonEntryCount::exceeds(QByteArrayView json, qint64 maxEntries) {
    // One flag per open container: true for an array. An entry starts where an
    // array expects a value (after its '[' or a ',') and anything but ']' comes.
    std::vector<bool> arrays;
    arrays.reserve(64);
    bool expectEntry = false;
    qint64 entries = 0;
    const char* p = json.data();
    const char* const end = p + json.size();
    // The parser skips one UTF-8 byte-order mark before the document: so does the count.
    if (json.size() > 3 && json.startsWith("\xEF\xBB\xBF")) p += 3;
    // Only a JSON document becomes rows: a picture or text body is never counted.
    const char* first = p;
    while (first < end && (*first == ' ' || *first == '\n' || *first == '\r' || *first == '\t')) ++first;
    if (first == end || (*first != '{' && *first != '[')) return false;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (expectEntry && c != ']') {
            if (++entries > maxEntries) return true;
        }
        expectEntry = false;
        switch (c) {
        case '"':
            for (++p; p < end && *p != '"'; ++p)
                if (*p == '\\') ++p;
            break;
        case '[':
            arrays.push_back(true);
            expectEntry = true;
            break;
        case '{': arrays.push_back(false); break;
        case ']':
        case '}':
            if (!arrays.empty()) arrays.pop_back();
            break;
        case ',': expectEntry = !arrays.empty() && arrays.back(); break;
        default: break;
        }
    }
    return false;
}
