#pragma once
#include "app_export.h"
#include "data/models/sound/room_correction_profile_summary.h"
#include <QAbstractListModel>
#include <QList>

class MessageCatalogue;

// The player's room profiles as the room correction screen lists them, in
// the player's order; rows are rebuilt whole on every provider change.
class APP_EXPORT RoomProfileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ProfileIdRole = Qt::UserRole + 1, NameRole, ActiveRole, DetailRole };
    using QAbstractListModel::QAbstractListModel;

    void setProfiles(const QList<RoomCorrectionProfileSummary>& profiles, const MessageCatalogue& s);
    // The tile's second line: points, microphone, local creation date.
    static QString detail(const RoomCorrectionProfileSummary& profile, const MessageCatalogue& s);
    const QList<RoomCorrectionProfileSummary>& profiles() const { return m_profiles; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<RoomCorrectionProfileSummary> m_profiles;
    QStringList m_details;
};
