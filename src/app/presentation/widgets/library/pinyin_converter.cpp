/*
 * Turns text into toneless Latin letters with one ICU transliterator, which the constructor builds
 * and pinyin() uses under a mutex. A failed build does not throw: the ICU error name is kept, and
 * every later call hands it back with an empty result.
 */
#include "presentation/widgets/library/pinyin_converter.h"
#include <QMutex>
#include <unicode/translit.h>
#include <unicode/unistr.h>

PinyinConverter::~PinyinConverter() = default;

namespace {
class IcuPinyinConverter final : public PinyinConverter {
public:
    IcuPinyinConverter() {
        UErrorCode status = U_ZERO_ERROR;
        m_translit.reset(icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8("[:Han:] Han-Latin; Latin-ASCII"),
                                                             UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            m_initError = QString::fromLatin1(u_errorName(status));
            m_translit.reset();
        }
    }

    std::optional<QString> pinyin(const QString& character, QString* error) const override {
        if (!m_translit) {
            if (error) *error = m_initError;
            return std::nullopt;
        }
        // This constructor copies the UTF-16 units, so transliterate() can rewrite the text in
        // place and leave `character` as it was.
        icu::UnicodeString text(reinterpret_cast<const UChar*>(character.utf16()), int32_t(character.size()));
        {
            // A transliterator is not safe to share between threads.
            QMutexLocker lock(&m_mutex);
            m_translit->transliterate(text);
        }
        // The length is read after the conversion, since one character can become several letters:
        // "中" gives "zhong".
        return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length()).trimmed();
    }

private:
    std::unique_ptr<icu::Transliterator> m_translit;
    QString m_initError;
    mutable QMutex m_mutex;
};
}  // namespace

std::unique_ptr<PinyinConverter> PinyinConverter::createIcu() { return std::make_unique<IcuPinyinConverter>(); }
