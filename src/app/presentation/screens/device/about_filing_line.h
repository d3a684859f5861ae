#pragma once
#include "app_export.h"
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

// The About page's filing line: a mainland registration that only Simplified
// Chinese readers are shown, and only once a real number is configured.
class APP_EXPORT AboutFilingLine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    // The number this build carries; none is configured yet.
    static QString configuredNumber() { return {}; }
    // A number counts when it reads like "<region>ICP备<digits>号[-n]" with digits
    // that are not all zero (a template's placeholder).
    static bool isRealNumber(const QString& number);
    static bool isShown(const QString& localeName, const QString& number);

    explicit AboutFilingLine(QObject* parent = nullptr) : QObject(parent), m_number(configuredNumber()) {}

    QString localeName() const { return m_locale; }
    void setLocaleName(const QString& locale);
    QString number() const { return m_number; }
    void setNumber(const QString& number);
    bool shown() const { return isShown(m_locale, m_number); }

signals:
    void changed();

private:
    QString m_locale;
    QString m_number;
};
