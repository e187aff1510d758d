#pragma once
// Sends the user's feedback: asks the service for an upload address ("v3/devices/upload_log", signed),
// then PUTs one text body to it: client version, a description of the machine, the user id, the
// question, the contact and, when asked for, the tail of the client's log. The result goes to the main
// frame (registry id 17, OnFeedBackResult). Owned by the feedback popup; main thread only.

#include <QString>

#include "http/LogicHttpBase.h"

// How much of the end of the client's log travels with a feedback.
#define DEF_FEEDBACK_LOG_TAIL_BYTES 30720

// Contact texts the service accepts as the "file_ext" of the upload: letters, digits, "_", ".", "-", "@".
bool globalIsValidFeedbackContact(const QString& strContact);

class CLogicFeedBack : public CLogicHttpBase {
public:
    // A feedback that left is answered even after a sign-out: the popup waits for its result.
    CLogicFeedBack() : CLogicHttpBase(false) {}
    ~CLogicFeedBack() override = default;

    // Keeps the three values for the upload and asks for its address.
    void SendGetUploadLogUrl(QString strAdvice, QString strContact, bool bSendLog);
    void SendUploadLog(QString strUploadUrl);
    // The last DEF_FEEDBACK_LOG_TAIL_BYTES bytes of "NimboLumadeskIntl.log" in the logs folder ("" when it
    // cannot be read).
    static QString ReadClientLog();
    // The text body of the upload.
    QString BuildUploadBody() const;

    void DealHttpReplayRaw(QString strKey, QNetworkReply* pReply, const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJson(QString strUrl, QString strKey, cJSON* pRoot,
                            const STRU_HTTP_REQUEST_CONTEXT& context) override;
    void DealHttpReplayJsonError(QString strUrl, QString strKey, int iError,
                                 const STRU_HTTP_REQUEST_CONTEXT& context) override;

private:
    void DealGetUploadLogUrlResult(cJSON* pRoot);
    static void ReportResult(int iResult);

    QString m_strAdvice;
    QString m_strContact;
    bool m_bSendLog = false;
};
