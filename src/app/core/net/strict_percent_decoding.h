#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The one strict percent decoder. Qt decodes malformed escapes leniently
// ("%zz" stays, a lone byte becomes U+FFFD); ids and paths that arrive
// malformed must be refused instead of half-decoded. "+" stays "+".
namespace StrictPercentDecoding {

enum class Failure {
    MalformedEscape,  // "%" not followed by two hex digits
    InvalidUtf8,      // the decoded bytes are not UTF-8
    NonAscii,         // a raw character outside ASCII where only ASCII may be
};

enum class NonAscii { Keep, Refuse };

// The decoded text, or none with the reason in `failure`. Raw non-ASCII
// characters are kept as they are unless `nonAscii` refuses them.
APP_EXPORT std::optional<QString> decode(const QString& text, Failure* failure = nullptr,
                                         NonAscii nonAscii = NonAscii::Keep);

}  // namespace StrictPercentDecoding
