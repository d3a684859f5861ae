#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

// How a Kugou quality badge is drawn in the UI's language: a picture of its
// own width in Chinese, a text pill elsewhere. Sizes are for a scale of 1.
class APP_EXPORT KugouQualityBadgeLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(bool picture READ picture NOTIFY changed)
    Q_PROPERTY(double pictureWidth READ pictureWidth NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)

public:
    static constexpr double kHeight = 20;
    using QObject::QObject;

    QString type() const { return m_type; }
    void setType(const QString& type);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& localeName);
    bool valid() const;
    bool picture() const;
    double pictureWidth() const;
    // The badge's words in the UI's language.
    QString label() const;

    // Whether `localeName` is a Chinese UI (deprecated codes mapped first).
    static bool isChineseUi(const QString& localeName);

signals:
    void changed();

private:
    QString m_type;
    QString m_localeName;
};
