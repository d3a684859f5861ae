#pragma once
#include "app_export.h"
#include <QAbstractListModel>
#include <QVariantList>
#include <qqmlregistration.h>

// A view's rows given as a list of maps, merged by key instead of replaced: a
// new list updates the entries it shares with the old one in place and inserts
// or removes the others, so the view keeps its scroll place and its items when
// a row's mark or a later group arrives. Only a changed order of the shared
// entries resets the view. A delegate reads its entry as `modelData`.
class APP_EXPORT KeyedVariantListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY valuesChanged)
    // The field naming an entry ("key" unless told).
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField NOTIFY keyFieldChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY valuesChanged)

public:
    static constexpr int kValueRole = Qt::UserRole + 1;

    explicit KeyedVariantListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantList values() const { return m_values; }
    void setValues(const QVariantList& values);
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString& field);

signals:
    void valuesChanged();
    void keyFieldChanged();

private:
    QString keyOf(const QVariant& value) const;
    bool mergeable(const QVariantList& next) const;

    QVariantList m_values;
    QString m_keyField = QStringLiteral("key");
};
