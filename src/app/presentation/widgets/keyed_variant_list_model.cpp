/*
 * Turns an assigned list of maps into row signals for a view. setValues() asks mergeable() whether
 * the keys permit a merge; if they do, it removes vanished rows and then walks the new list,
 * updating or inserting, and otherwise it resets the model. Keys are read through m_keyField at
 * the time of the call, so changing that field affects the next assignment and leaves the present
 * rows alone.
 */
#include "presentation/widgets/keyed_variant_list_model.h"
#include <QSet>

KeyedVariantListModel::KeyedVariantListModel(QObject* parent) : QAbstractListModel(parent) {}

int KeyedVariantListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant KeyedVariantListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    return role == kValueRole || role == Qt::DisplayRole ? m_values.at(index.row()) : QVariant();
}

QHash<int, QByteArray> KeyedVariantListModel::roleNames() const { return {{kValueRole, "modelData"}}; }

void KeyedVariantListModel::setKeyField(const QString& field) {
    if (m_keyField == field) return;
    m_keyField = field;
    emit keyFieldChanged();
}

// A value that is not a map, or lacks the field, gives an empty key, which mergeable() refuses.
QString KeyedVariantListModel::keyOf(const QVariant& value) const { return value.toMap().value(m_keyField).toString(); }

// Every entry named once, and the entries both lists hold in the same order.
bool KeyedVariantListModel::mergeable(const QVariantList& next) const {
    QSet<QString> nextKeys;
    for (const QVariant& v : next) {
        const QString key = keyOf(v);
        if (key.isEmpty() || nextKeys.contains(key)) return false;
        nextKeys.insert(key);
    }
    QSet<QString> oldKeys;
    QStringList sharedOld;
    for (const QVariant& v : m_values) {
        const QString key = keyOf(v);
        if (key.isEmpty() || oldKeys.contains(key)) return false;
        oldKeys.insert(key);
        if (nextKeys.contains(key)) sharedOld.append(key);
    }
    // Old keys a, b, c against new b, x, c share b, c in both lists and merge; against new c, a
    // the shared orders are a, c and c, a, so the model resets.
    QStringList sharedNext;
    for (const QVariant& v : next)
        if (oldKeys.contains(keyOf(v))) sharedNext.append(keyOf(v));
    return sharedOld == sharedNext;
}

void KeyedVariantListModel::setValues(const QVariantList& next) {
    if (next == m_values) return;
    if (!mergeable(next)) {
        beginResetModel();
        m_values = next;
        endResetModel();
        emit valuesChanged();
        return;
    }
    QSet<QString> nextKeys;
    for (const QVariant& v : next) nextKeys.insert(keyOf(v));
    // Backwards, so a removal does not shift the rows still to be visited.
    for (int row = int(m_values.size()) - 1; row >= 0; --row) {
        if (nextKeys.contains(keyOf(m_values.at(row)))) continue;
        beginRemoveRows({}, row, row);
        m_values.removeAt(row);
        endRemoveRows();
    }
    // What is left is the shared entries in the new list's order: walk the new list.
    for (int row = 0; row < next.size(); ++row) {
        const QVariant& value = next.at(row);
        // Continuing with b, c left of a, b, c and b, x, c wanted: row 0 matches, row 1 holds c
        // and gets x inserted before it, row 2 then matches c.
        if (row < m_values.size() && keyOf(m_values.at(row)) == keyOf(value)) {
            if (m_values.at(row) == value) continue;
            m_values[row] = value;
            emit dataChanged(index(row), index(row), {kValueRole});
            continue;
        }
        beginInsertRows({}, row, row);
        m_values.insert(row, value);
        endInsertRows();
    }
    emit valuesChanged();
}

#include "moc_keyed_variant_list_model.cpp"
