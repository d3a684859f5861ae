#pragma once
#include "app_export.h"
#include "api_result.h"
#include "api_service.h"
#include <QCoroTask>
#include <QJsonObject>
#include <optional>


// Album/artist collection actions for the device that was current when the
// gateway was made; once another device (or a new connection to the same
// address) is current every call fails with "DEVICE_CHANGED", so an action
// meant for one player never lands on another.
class APP_EXPORT ApiLocalAlbumActionGateway {
public:
    enum class Scope { album, artist };
    enum class Action { append, assign, favorite, remove };

    // The device's view of one collection, as read and as returned by actions.
    struct Receipt {
        QString status;
        QString groupIdentity;
        std::optional<bool> selected;
        qint64 revision = 0;
        bool outcomeUnknown = false;

        bool isSuccess() const {
            return !outcomeUnknown && (status == u"OK" || status == u"DISPATCHED" || status == u"NO_CHANGE");
        }
    };
    struct Playlist {
        qint64 id = 0;
        qint64 catalogRevision = 0;
    };

    explicit ApiLocalAlbumActionGateway(ApiService& api, Scope scope = Scope::album);

    bool isCurrentDevice() const;
    QCoro::Task<ApiResult<Receipt>> read(QString value);
    QCoro::Task<ApiResult<Receipt>> apply(Action action, Receipt current, std::optional<Playlist> playlist = {});

    static QString requestValue(Action action);

private:
    ApiError checkDevice() const;
    // A read without `action`; otherwise the action on `value`.
    QCoro::Task<ApiResult<Receipt>> exchange(std::optional<ApiService::LocalAlbumActionRequest> action, QString value);

    ApiService& m_api;
    Scope m_scope;
    quint64 m_generation;
    QString m_sn;
};
