#pragma once
#include <QString>
#include <QVariant>

// One node the DAC reported as changed in a GET_NOTIFIES reply.
struct DacNetRemoteNotify {
    QString node;  // trimmed and lower-cased, never empty
    QVariant value;  // invalid when the entry had no value
};
