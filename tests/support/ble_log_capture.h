#pragma once
#include <QStringList>
#include <QtGlobal>

// Collects every log line while it lives (and passes them on), so a test can
// look for a warning or make sure a secret never reached the log.
class BleLogCapture {
public:
    BleLogCapture() {
        s_lines().clear();
        m_previous = qInstallMessageHandler(&BleLogCapture::handle);
        s_previous() = m_previous;
    }
    ~BleLogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return s_lines(); }
    bool contains(const QString& text) const {
        for (const QString& l : s_lines())
            if (l.contains(text)) return true;
        return false;
    }

private:
    static QStringList& s_lines() {
        static QStringList lines;
        return lines;
    }
    static QtMessageHandler& s_previous() {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        s_lines().append(message);
        if (s_previous()) s_previous()(type, context, message);
    }
    QtMessageHandler m_previous = nullptr;
};
