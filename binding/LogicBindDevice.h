#pragma once
// The binding logic of the add-camera wizard (registry id 5). It asks the service for a one-time bind
// key, turns the key and the typed Wi-Fi name and password into the text of the QR code that the new
// camera reads ("b=<key>&s=<Base64 SSID>&p=<Base64 scrambled password>"), tells the wizard when the code
// has been shown for 300 s, polls the service until the camera has bound itself to the account (at most
// 100 s from the start however slowly the service answers, a reply after that dropped; each wait between
// 1 s and the time left whatever the service asks), and renames the new camera. Every result goes to the
// wizard (IUIBindDevice, id 6). Main thread.
//
// The Wi-Fi password, the QR text, the bind key and the session token are secrets: kept in memory only,
// never logged.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "http/LogicHttpBase.h"
#include "interface/ILogicBindDevice.h"

class CLogicBindDevice : public QObject, public CLogicHttpBase, public ILogicBindDevice {
    Q_OBJECT
public:
    CLogicBindDevice();
    ~CLogicBindDevice() override;

    // The wait before the next bind check, in ms; -1 when none is scheduled.
    int PendingCheckDelayMs() const { return m_timerPollBindResult.isActive() ? m_timerPollBindResult.interval() : -1; }
    bool IsQRCodeExpiryRunning() const { return m_timerQRCodeExpire.isActive(); }

    // The camera's scramble: byte i of the UTF-8 password XOR byte (i mod 70) of the key, except where
    // that would give 0 (the byte stays as it is). Null when the key is not 70 letters and digits or the
    // password is longer than the camera's 64-byte work area.
    static QByteArray ScrambleWifiPassword(const QString& strPassword, const QString& strKey);
    static bool IsValidScrambleKey(const QString& strKey);
    // The camera's work area: the longest password in UTF-8 bytes.
    static constexpr int kMaxWifiPasswordBytes = 64;
    // The QR text of a bind key, SSID and password; empty when the password cannot be scrambled.
    static QString MakeQRCodeText(const QString& strBindKey, const QString& strSsid, const QString& strPassword,
                                  const QString& strKey);

    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;
    // The bind check, asked again by the next poll.
    bool RetriesItself(const QString& strKey) const override;

    // ILogicBindDevice
    void Cancel() override;
    void RequestBindKey(QString strSsid, QString strPassword) override;
    void StartCheckBindResult() override;
    void StopCheckBindResult() override;
    void RenameDevice(QString strUid, QString strName) override;

protected:
    virtual void SendHttpCheckBindkey(QString strBindKey);
    // The key, the code's expiry and a running check belong to the sign-in: they end with it, unreported.
    void OnSignInEnded() override;

private slots:
    void slot_timerQRCodeExpire();
    void slot_timerPollBindResult();

private:
    void DealSendGetBindkeyWithTimestamp(cJSON* pRoot, const STRU_HTTP_REQUEST_CONTEXT& context);
    void DealSendCheckBindkeyWithBindkey(cJSON* pRoot, const QString& strBindKey);
    void DealSendV2DevicesEditWithUid(cJSON* pRoot);
    // The next check after llMs of the service's time (before the time scale).
    void StartPollTimer(qint64 llMs);
    // The 100-second limit is reached: the check ends with its failure.
    void EndCheckOverLimit();
    void ReportQRCode(bool bOk, const QImage& image);
    void ReportCheck(int iResult, const QString& strUid);

    QTimer m_timerQRCodeExpire;
    QTimer m_timerPollBindResult;
    // The check's 100-second limit from its start: it ends the check even while a check is on its way.
    QTimer m_timerCheckLimit;
    // Clock time in ms at which the current check began; 0 when no check is running.
    qint64 m_llCheckStartMs = 0;
    // The pending wait was cut at the limit: when it ends, so does the check.
    bool m_bPollEndsCheck = false;
    QString m_strBindKey;
    // Generation of bind-key requests: Cancel and every new request make older replies stale.
    int m_iKeyGeneration = 0;
};
