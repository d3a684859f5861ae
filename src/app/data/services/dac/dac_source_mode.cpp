/*
 * Builds an input description from a DAC list entry and classifies input labels. Fields go through
 * the notification batch's readers, and absent ones become empty texts, false flags or no mode
 * type, so building never fails. The label tests work on a form reduced to ASCII letters and
 * digits, which makes case, spaces and punctuation irrelevant.
 */
#include "data/services/dac/dac_source_mode.h"
#include "data/services/dac/dac_notification_batch.h"

namespace {
QString dacLettersAndDigits(const QString& text) {
    QString out;
    // Letters outside a to z are dropped too, so a label written only in Chinese reduces to an
    // empty text.
    for (QChar c : text.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) out += c;
    return out;
}
}  // namespace

DacSourceMode DacSourceMode::fromListItem(const DacNetRemoteListItem& item) {
    const auto text = [&](const char* name) {
        return DacNotificationBatch::readText(item.fields.value(QLatin1String(name))).value_or(QString()).trimmed();
    };
    const auto integer = [&](const char* name) { return DacNotificationBatch::readInteger(item.fields.value(QLatin1String(name))); };
    DacSourceMode m;
    m.key = item.key;
    m.id = text("id");
    m.label = text("label");
    // Only the integer 1 counts: "true" or "yes" from a DAC is not a promise.
    m.selectable = integer("selectable") == 1;
    // An absent or unreadable field compares unequal to 1 and so gives false.
    m.streamable = integer("streamable") == 1;
    m.modeType = integer("modetype");
    return m;
}

QString DacSourceMode::displayLabel() const {
    if (!label.isEmpty()) return label;
    if (!id.isEmpty()) return id;
    return QString::number(key);
}

bool DacSourceMode::shouldProbeLabel(const std::optional<QString>& label) {
    const QString compact = dacLettersAndDigits(label.value_or(QString()));
    // "AUX In 1" reduces to "auxin1" and is probed, as is a label that reduces to nothing.
    return compact.isEmpty() || compact.contains(QLatin1String("auxin"));
}

bool DacSourceMode::isBluetoothLabel(const std::optional<QString>& label) {
    const QString t = label.value_or(QString()).trimmed().toLower();
    if (t.isEmpty()) return false;
    if (t.contains(QLatin1String("bluetooth")) || t.contains(QLatin1String("blue tooth")) || t.contains(QStringView(u"蓝牙")))
        return true;
    const QString compact = dacLettersAndDigits(t);
    // The short forms must match whole: "B.T." reduces to "bt" and counts, while a longer word
    // that merely contains those letters does not.
    return compact == u"bt" || compact == u"bmr";
}
