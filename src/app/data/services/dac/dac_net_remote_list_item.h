#pragma once
#include <QString>
#include <QVariantMap>

// One entry of a NetRemote list node (LIST_GET_NEXT).
struct DacNetRemoteListItem {
    qint64 key = 0;
    QVariantMap fields;  // by field name, lower-cased; values as node values are read
};
