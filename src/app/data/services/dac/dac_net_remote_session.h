#pragma once
#include <QString>

// A NetRemote session as opened on one endpoint; the caller keeps it. The
// session id is a secret: it never reaches the log.
struct DacNetRemoteSession {
    QString sessionId;
    QString scheme;
    QString host;
    int port = 0;
    QString path;
};
