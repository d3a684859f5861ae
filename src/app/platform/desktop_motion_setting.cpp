/*
 * Turns settings-portal values into one answer, whether to reduce motion, and hands it to m_apply.
 * start subscribes to changes and then asks for each key. Replies and later signals both pass
 * through reducedFrom, which interprets one key's value, and take, which stores it by rank and
 * applies the highest-ranked answer known so far. Replies may therefore arrive in any order
 * without changing which key wins in the end.
 */
#include "platform/desktop_motion_setting.h"
#include "core/log/log_categories.h"
#include <QDBusMessage>
#include <QFileInfo>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <array>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

struct Key {
    const QString& group;
    QString key;
};
// The index is the key's rank, 0 being the strongest, and also its slot in m_answers, so the two
// must keep the same length.
const std::array<Key, 3>& keys() {
    static const std::array<Key, 3> all{{{DesktopMotionSetting::kAppearance, QStringLiteral("reduced-motion")},
                                         {DesktopMotionSetting::kGnome, QStringLiteral("enable-animations")},
                                         {DesktopMotionSetting::kKde, QStringLiteral("AnimationDurationFactor")}}};
    return all;
}

// The portal's Read wraps the value in one variant more than its signal does.
QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}
}  // namespace

DesktopMotionSetting::DesktopMotionSetting(std::function<void(bool reduced)> apply, QDBusConnection bus, QObject* parent)
    : QObject(parent), m_apply(std::move(apply)), m_bus(std::move(bus)) {}

std::optional<bool> DesktopMotionSetting::reducedFrom(const QString& group, const QString& key, const QVariant& value) {
    const QVariant v = unwrapped(value);
    bool ok = false;
    if (group == kAppearance && key == u"reduced-motion") {
        const uint preference = v.toUInt(&ok);  // 0 no preference, 1 reduced
        if (ok && preference <= 1) return preference == 1;
    } else if (group == kGnome && key == u"enable-animations") {
        // The GNOME key has the opposite sense: animations switched off means reduced motion.
        if (v.typeId() == QMetaType::Bool) return !v.toBool();
    } else if (group == kKde && key == u"AnimationDurationFactor") {
        // Only a factor of exactly 0 means reduced: 0.5 gives false, and a negative or unreadable
        // factor gives no answer.
        const double factor = v.toDouble(&ok);
        if (ok && factor >= 0) return factor == 0;
    }
    return std::nullopt;
}

bool DesktopMotionSetting::sessionBusExists() {
    return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ||
           (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/bus"));
}

void DesktopMotionSetting::start() {
    if (!m_bus.isConnected()) {
        qCInfo(lcApp).noquote() << "[MotionPreference] no session bus: motion stays full";
        return;
    }
    // Subscribed before the reads go out, so a change made while they are pending is still heard.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    for (int rank = 0; rank < int(keys().size()); ++rank) {
        QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
        read << keys()[rank].group << keys()[rank].key;
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, rank](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *call;
            // A key this desktop does not have answers an error: it decides nothing.
            if (reply.isError()) return;
            take(rank, reducedFrom(keys()[rank].group, keys()[rank].key, reply.value().variant()));
        });
    }
}

void DesktopMotionSetting::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    for (int rank = 0; rank < int(keys().size()); ++rank)
        if (keys()[rank].group == group && keys()[rank].key == key) take(rank, reducedFrom(group, key, value.variant()));
}

// An empty result leaves the key's earlier answer in place. If GNOME (rank 1) says reduced,
// m_apply gets true; if the appearance key (rank 0) then reads 0, m_apply gets false. A later KDE
// answer is stored, but rank 0 still decides and m_apply gets false again.
void DesktopMotionSetting::take(int rank, std::optional<bool> reduced) {
    if (!reduced) return;
    m_answers[rank] = reduced;
    for (const std::optional<bool>& answer : m_answers)
        if (answer) {
            m_apply(*answer);
            return;
        }
}
#include "moc_desktop_motion_setting.cpp"
