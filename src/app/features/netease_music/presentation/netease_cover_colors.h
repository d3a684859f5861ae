#pragma once
#include "app_export.h"
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class NetEaseMusicScreens;

// A detail page's colours from its cover: the cover's bytes through the
// service's cache, the two-colour gradient read off the GUI thread; only
// the newest request applies, and the same cover is not read twice.
class APP_EXPORT NetEaseCoverColors : public QObject {
    Q_OBJECT
public:
    explicit NetEaseCoverColors(QObject* parent = nullptr) : QObject(parent) {}
    void useScreens(NetEaseMusicScreens* screens) { m_screens = screens; }
    // Reads the gradient of `address` unless it is the one already shown.
    void follow(const QString& address);
    std::optional<QColor> base() const { return m_gradient.isEmpty() ? std::nullopt : std::optional(m_gradient.first()); }
    QList<QColor> gradient() const { return m_gradient; }

signals:
    void changed();

private:
    QCoro::Task<> read(QString address, quint64 generation);
    QPointer<NetEaseMusicScreens> m_screens;
    QString m_key;
    QList<QColor> m_gradient;
    quint64 m_generation = 0;
};
