/*
 * Maps names to index letters, lays those letters out on a bar, and follows one touch along it.
 * The layout functions share the slot order of letters(), so a slot number from letterIndexAt()
 * and a position in marks() mean the same letter. The tracker passes pointer offsets through
 * letterIndexAt() and signals when the letter differs from the last one it reported.
 */
#include "presentation/widgets/library/alphabet_index.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/library/pinyin_converter.h"
#include <algorithm>
#include <cmath>

namespace {
const QString kOther = QStringLiteral("#");

bool isAsciiUpper(QChar c) { return c >= u'A' && c <= u'Z'; }
}  // namespace

const QStringList& AlphabetIndex::letters() {
    static const QStringList list = [] {
        QStringList l;
        for (char c = 'A'; c <= 'Z'; ++c) l << QString(QLatin1Char(c));
        l << kOther;
        return l;
    }();
    return list;
}

QString AlphabetIndex::firstLetter(const QString& name, const PinyinConverter& converter) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return kOther;
    // The first code point, whole: a surrogate pair (an emoji) is one character.
    const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    const QString first = trimmed.left(length);
    // Only the first letter of the upper case: "ß" becomes "SS" and files under "S".
    const QString upper = first.toUpper();
    if (isAsciiUpper(upper.at(0))) return upper.left(1);
    // Digits file under "#" without asking the converter; whatever is neither a digit nor A to Z
    // in upper case goes on to it.
    if (first.at(0) >= u'0' && first.at(0) <= u'9') return kOther;
    QString error;
    const auto pinyin = converter.pinyin(first, &error);
    if (!pinyin) {
        qCWarning(lcUi).noquote() << "[AlphabetIndex] 拼音转换失败: " + error;
        return kOther;
    }
    if (pinyin->isEmpty()) return kOther;
    const QChar initial = pinyin->at(0).toUpper();
    return isAsciiUpper(initial) ? QString(initial) : kOther;
}

QString AlphabetIndex::getFirstLetter(const QString& name) {
    // Built on the first call and kept for later ones.
    static const std::unique_ptr<PinyinConverter> converter = PinyinConverter::createIcu();
    return firstLetter(name, *converter);
}

QString AlphabetIndex::indexLetter(const QString& deviceLetter, const QString& name) {
    const QString own = deviceLetter.trimmed().toUpper();
    // Anything but a single listed letter, such as "AB" or an empty string, falls back to the
    // name.
    if (own.size() == 1 && letters().contains(own)) return own;
    return getFirstLetter(name);
}

int AlphabetIndex::letterIndexAt(double y, double height) {
    const double slot = height / letters().size();
    // Written as a negation so that a NaN slot is refused along with zero and negative ones.
    if (!(slot > 0)) return -1;
    // At height 270 a slot is 10 high: y 35 gives 3 ("D"), y -5 gives 0 and y 400 gives 26 ("#").
    // The clamp comes before the conversion to int, so a far offset cannot overflow it.
    return int(std::clamp(std::floor(y / slot), 0.0, double(letters().size() - 1)));
}

int AlphabetIndex::letterStep(double height, double leastPitch) {
    const int count = int(letters().size());
    const double slot = height / count;
    // With slots 10 high, a pitch of 14 gives ceil(1.4) = 2, and a pitch of 200 gives 20, cut to
    // 13.
    if (!(slot > 0) || !(leastPitch > slot)) return 1;
    // At most "A", one letter in the middle and "#".
    return int(std::clamp(std::ceil(leastPitch / slot), 1.0, double(count / 2)));
}

QStringList AlphabetIndex::marks(int step) {
    const int count = int(letters().size()), last = count - 1;
    step = std::clamp(step, 1, count / 2);
    QStringList out(count);
    QList<int> shown;
    // A letter closer than `step` to "#" is left out. With step 4 the letters stand at 0, 4 … 20;
    // 24 is dropped because 26 - 24 is 2, and the last gap runs from 20 to 26 with its dot at 23.
    for (int i = 0; i < last; i += step)
        if (last - i >= step) shown << i;
    shown << last;
    for (int n = 0; n < shown.size(); ++n) {
        out[shown[n]] = letters().at(shown[n]);
        if (n > 0 && shown[n] - shown[n - 1] > 1) out[(shown[n - 1] + shown[n]) / 2] = QStringLiteral("•");
    }
    return out;
}

void AlphabetTouchTracker::setBarHeight(double height) {
    if (qFuzzyCompare(m_height, height)) return;
    m_height = height;
    emit barHeightChanged();
}

void AlphabetTouchTracker::pointerDown(int pointId, double y) {
    if (m_tracked) return;  // a second finger while the first is down
    m_tracked = pointId;
    m_last.clear();
    handle(y);
}

void AlphabetTouchTracker::pointerMove(int pointId, double y) {
    if (m_tracked == pointId) handle(y);
}

void AlphabetTouchTracker::pointerUp(int pointId, double y) {
    if (m_tracked != pointId) return;
    // The lift position counts too: a lift over a new letter sends letterSelected for it before
    // letterReleased.
    handle(y);
    finish();
}

void AlphabetTouchTracker::pointerCancel(int pointId) {
    if (m_tracked == pointId) finish();
}

void AlphabetTouchTracker::handle(double y) {
    const int index = AlphabetIndex::letterIndexAt(y, m_height);
    if (index < 0) return;
    const QString letter = AlphabetIndex::letters().at(index);
    if (letter == m_last) return;
    m_last = letter;
    emit letterSelected(letter);
}

void AlphabetTouchTracker::finish() {
    // The letter is copied and the state cleared before the signal, so a handler already finds the
    // tracker free for a new touch. A cancelled touch ends here as well and releases the last
    // letter it reported; a touch that reported none ends silently.
    const QString last = m_last;
    m_tracked.reset();
    m_last.clear();
    if (!last.isEmpty()) emit letterReleased(last);
}
#include "moc_alphabet_index.cpp"
