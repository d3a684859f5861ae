/*
 * Presents the room profiles as a flat list for QML, each row with a ready-made detail line. The
 * lines are built when the profiles are set, in the language of the catalogue passed in, and kept
 * in a list parallel to the profiles, so reading a row needs no translation.
 */
#include "features/room_correction/presentation/room_profile_list_model.h"
#include "generated/l10n/message_catalogue.h"
#include <QDateTime>

QString RoomProfileListModel::detail(const RoomCorrectionProfileSummary& p, const MessageCatalogue& s) {
    QStringList parts;
    parts << (p.measurementPointCount == 1 ? s.message(QStringLiteral("roomCalibrationSinglePoint"))
                                           : s.message(QStringLiteral("roomCalibrationMultiplePoints"), {p.measurementPointCount}));
    parts << s.message(p.calibratedMicrophone ? QStringLiteral("measurementProfessionalMicrophone")
                                              : QStringLiteral("measurementPhoneQuickMeasurement"));
    // A profile without a creation time just has a shorter line. The date is the day in local
    // time.
    if (p.createdAtEpochMs)
        parts << QDateTime::fromMSecsSinceEpoch(*p.createdAtEpochMs).toLocalTime().date().toString(QStringLiteral("yyyy.MM.dd"));
    return parts.join(QStringLiteral(" · "));
}

void RoomProfileListModel::setProfiles(const QList<RoomCorrectionProfileSummary>& profiles, const MessageCatalogue& s) {
    QStringList details;
    for (const auto& p : profiles) details << detail(p, s);
    // The details are compared too, since a new language changes them while the profiles stay
    // equal. Skipping an equal update spares the views a full reset.
    if (profiles == m_profiles && details == m_details) return;
    beginResetModel();
    m_profiles = profiles;
    m_details = details;
    endResetModel();
}

// Rows have no children, so a valid parent gives 0.
int RoomProfileListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_profiles.size()); }

QVariant RoomProfileListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid or outdated positions before they reach the two lists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const RoomCorrectionProfileSummary& p = m_profiles.at(index.row());
    switch (role) {
    case ProfileIdRole: return p.profileId;
    case NameRole: return p.name;
    case ActiveRole: return p.active;
    case DetailRole: return m_details.at(index.row());
    default: return {};
    }
}

QHash<int, QByteArray> RoomProfileListModel::roleNames() const {
    return {{ProfileIdRole, "profileId"}, {NameRole, "name"}, {ActiveRole, "active"}, {DetailRole, "detail"}};
}
#include "moc_room_profile_list_model.cpp"
