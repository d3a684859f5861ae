#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class FakeBleCentral;

// A DAC in set-up mode behind FakeBleCentral: reads FSAPI request frames
// from the written pieces, answers them as notifications (cut into pieces of
// `notifyChunk` bytes when set), keeps node values, walks its mode and
// network lists, and decrypts the passphrase with its own RSA key.
class FakeDacBlePeripheral : public QObject {
    Q_OBJECT
public:
    struct ListItem {
        QList<QByteArray> fields;
    };
    struct Key;

    FakeDacBlePeripheral(FakeBleCentral& central, const QString& id, int keyBits = 2048);
    ~FakeDacBlePeripheral() override;

    // "exponent:modulus" in hex, as the DAC sends it.
    QString publicKeyText() const;
    // A whole request frame as a short text: "GET netRemote.sys.rsa.status",
    // "SET netRemote.sys.net.commitChanges 01", "LIST netRemote.sys.net.wlan.scanlist ffffffff".
    static QString describe(const QByteArray& frame);
    QStringList log() const;

    void setValue(const QString& node, const QByteArray& value);
    void setNumber(const QString& node, quint32 value, int bytes = 1);
    // A notification of one node's value.
    void notifyValue(const QString& node, const QByteArray& value);
    // The user presses the DAC's confirm key: set-up state 2, notified.
    void pressKey();
    void addNetwork(const QByteArray& ssid, const QByteArray& privacy, const QByteArray& wps = QByteArray(1, '\0'));

    QList<QByteArray> frames;          // every complete request, in order
    QList<ListItem> validModes;        // fields: id, (unused), name
    QList<ListItem> scanList;          // fields: ssid, privacy, wps
    QSet<QString> silentNodes;         // requests of these nodes get no reply
    QHash<QString, int> setStatus;     // SET replies other than 0
    int notifyChunk = 0;
    int scanListAnswers = -1;          // scan-list replies before it falls silent (-1: no limit)
    bool scanNotifies = true;          // a scan trigger is answered by "scan done"
    bool joinOnCommit = true;
    QString passphrase;                // decrypted from setPassphrase
    QString cipherText;
    QString ssid;
    QByteArray ipBytes = QByteArray::fromHex("0a01a8c0");

private:
    void receive(const QByteArray& piece);
    void answer(const QByteArray& frame);
    void send(const QByteArray& frame);
    QByteArray listReply(quint8 id, const QList<ListItem>& items, quint32 after);

    FakeBleCentral& m_central;
    QString m_id;
    QByteArray m_buffer;
    QHash<quint32, QByteArray> m_values;
    std::shared_ptr<Key> m_key;
};
