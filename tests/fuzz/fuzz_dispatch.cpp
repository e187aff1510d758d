// Fuzz entry of the HTTP reply dispatch: a finished reply, as the HTTP manager hands it to a logic object,
// goes through the object's dispatcher (the sign-in it belongs to, the network error, the body as JSON,
// the "code" test and the session end) to the object's reply operation; the raw replies (the alert
// pictures and clips, decrypted and decoded or written as the client does, the captcha picture, the advert
// pictures, the user's photo, web pictures, cloud pictures and the log upload's answer) go there as bytes.
// The first byte picks the object and the request kind, the second the reply's circumstances (bit 0: a
// network error, bit 1: a reply of an ended sign-in, bit 2: an HTTP status 302, bits 4-5: the advert
// slot or captcha page), the rest is the body (for the alert media, the plain text the camera encrypted).
#include <openssl/evp.h>

#include <QDir>
#include <QNetworkReply>
#include <QThreadPool>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "LogicAlertMsgDatabase.h"
#include "LogicWebImageCache.h"
#include "ReplyObjects.h"
#include "interface/IUIMain.h"
#include "interface/QZCommonDlg.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kMediaPassword = "fuzz-media-pass";

// A finished reply holding the body.
class CFuzzReply : public QNetworkReply {
public:
    CFuzzReply(const QByteArray& body, bool bError, int iStatus) : m_body(body) {
        setUrl(QUrl(QStringLiteral("https://127.0.0.1/fuzz")));
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, iStatus);
        if (bError) {
            setError(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused"));
        }
        open(QIODevice::ReadOnly);
        setFinished(true);
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return m_body.size() - m_iRead + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* pData, qint64 iMax) override {
        const qint64 iCount = qMin(iMax, qint64(m_body.size()) - m_iRead);
        if (iCount <= 0) {
            return -1;
        }
        std::memcpy(pData, m_body.constData() + m_iRead, size_t(iCount));
        m_iRead += iCount;
        return iCount;
    }

private:
    QByteArray m_body;
    qint64 m_iRead = 0;
};

// The main window while signed in: a session end signs out (a new sign-in generation), as the real one.
class CFuzzUIMain : public IUIMain {
public:
    void SetPage(int) override {}
    int IsMainPage() override { return 1; }
    void OnLoginSuccess() override {}
    void Logout() override { CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_none); }
    QWidget* GetMainWidget() override { return nullptr; }
    void ShowTitleAd() override {}
    void ShowLoginAdDialog() override {}
    bool IsWindowShown() override { return true; }
};

class CFuzzInterfaces : public IQZInterfaceMgr {
public:
    IQZInterface* GetInterface(int iId) override { return iId == DEF_QZ_INTERFACE_ID_UIMAIN ? &m_main : nullptr; }

private:
    CFuzzUIMain m_main;
};

// The session end's message box runs a nested event loop, as the real one does.
int ShowDialog(const QString&, int) {
    QCoreApplication::processEvents();
    return DEF_COMMONDLG_RESULT_OK;
}

enum enum_fuzz_reply { enum_fuzz_json, enum_fuzz_alert_picture, enum_fuzz_alert_clip, enum_fuzz_raw };

struct STRU_DISPATCH_TARGET {
    CLogicHttpBase* pObject;
    const char* szKey;
    enum_fuzz_reply eKind;
    // The request's own values, as the sender put them into the context (those that limit resends on an
    // error to none, so that nothing leaves for the network).
    STRU_HTTP_REQUEST_CONTEXT context;
};

struct STRU_DISPATCH {
    CFuzzInterfaces interfaces;
    CLogicWebImageCache webImages;
    CLogicAlertMsgDatabase alertMedia;
    std::vector<STRU_DISPATCH_TARGET> targets;
};

STRU_DISPATCH& Dispatch() {
    static STRU_DISPATCH* s_pDispatch = [] {
        auto* p = new STRU_DISPATCH();
        globalSetInterfaceMgr(&p->interfaces);
        globalSetShowCommonDlgFunc(&ShowDialog);
        STRU_FUZZ_REPLY_OBJECTS& objects = globalFuzzReplyObjects();
        const STRU_HTTP_REQUEST_CONTEXT ofCamera(QStringLiteral("fuzzuid0001"), QStringLiteral("fuzzuid0001"), 1, 1,
                                                 QString(), QString(), QString());
        for (const STRU_REPLY_TARGET& target : objects.jsonTargets) {
            p->targets.push_back({target.pObject, target.szKey, enum_fuzz_json, ofCamera});
        }
        const QString strHome = QDir::homePath();
        const QString strLast = QString::number(DEF_ALERTMSG_HTTP_MAX_SENDS - 1);
        p->targets.push_back({objects.pAlerts, DEF_QZHTTP_REQUEST_URL_getAlertMsgImg, enum_fuzz_alert_picture,
                              STRU_HTTP_REQUEST_CONTEXT(strLast, QString::fromLatin1(kMediaPassword), UINT_MAX,
                                                        QStringLiteral("https://127.0.0.1/alert.jpg"), QString(),
                                                        QString(), QString())});
        // The clip asked for last (none yet: the empty address).
        p->targets.push_back({objects.pAlerts, DEF_QZHTTP_REQUEST_URL_getAlertMsgVideo, enum_fuzz_alert_clip,
                              STRU_HTTP_REQUEST_CONTEXT(QString::fromLatin1(kMediaPassword),
                                                        strHome + QStringLiteral("/alert-clip.mp4"), UINT_MAX,
                                                        QString(), QString(), QString(), QString())});
        p->targets.push_back({objects.pRegister, DEF_QZHTTP_REQUEST_URL_qz_v4usersvalidation_code, enum_fuzz_raw,
                              STRU_HTTP_REQUEST_CONTEXT()});
        p->targets.push_back(
            {objects.pAppConfig, DEF_QZHTTP_REQUEST_URL_quzengetADImage, enum_fuzz_raw, STRU_HTTP_REQUEST_CONTEXT()});
        p->targets.push_back(
            {objects.pAppConfig, DEF_QZHTTP_REQUEST_URL_getuserphoto, enum_fuzz_raw, STRU_HTTP_REQUEST_CONTEXT()});
        p->targets.push_back(
            {objects.pFeedBack, DEF_QZHTTP_REQUEST_URL_QuzenUpLoadLog, enum_fuzz_raw, STRU_HTTP_REQUEST_CONTEXT()});
        p->targets.push_back({&p->webImages, DEF_QZHTTP_REQUEST_URL_WebImageLoad, enum_fuzz_raw,
                              STRU_HTTP_REQUEST_CONTEXT(DEF_WEBIMAGE_MAX_ATTEMPTS - 1,
                                                        QStringLiteral("https://127.0.0.1/web.png"), QVariant(),
                                                        QVariant(), QVariant(), QVariant(), QVariant())});
        p->targets.push_back({objects.pCloudImages, DEF_QZHTTP_REQUEST_URL_downloadCloudImage, enum_fuzz_raw,
                              STRU_HTTP_REQUEST_CONTEXT(QStringLiteral("99"), QStringLiteral("fuzzuid0001"),
                                                        QStringLiteral("https://127.0.0.1/cloud.jpg"), 1, QVariant(),
                                                        QVariant(), QVariant())});
        // The alert media go to their decryption, as in the client.
        QObject::connect(objects.pAlerts, &CLogicAlertMsgHttp::signal_httpGetAlertImgResult, &p->alertMedia,
                         &CLogicAlertMsgDatabase::slot_decodeAlertImage);
        QObject::connect(objects.pAlerts, &CLogicAlertMsgHttp::signal_httpGetAlertVideoResult, &p->alertMedia,
                         &CLogicAlertMsgDatabase::slot_decodeAlertVideo);
        return p;
    }();
    return *s_pDispatch;
}

// What the camera's service stores: a header of four bytes, then the media encrypted block by block
// (AES-128-ECB under the password, zero-filled to whole blocks).
QByteArray EncryptedMedia(const QByteArray& plain) {
    unsigned char key[16] = {};
    std::memcpy(key, kMediaPassword, qMin(sizeof key, std::strlen(kMediaPassword)));
    QByteArray padded = plain;
    padded.append(QByteArray((16 - padded.size() % 16) % 16, '\0'));
    QByteArray cipher(padded.size(), '\0');
    EVP_CIPHER_CTX* pCtx = EVP_CIPHER_CTX_new();
    int iOut = 0;
    if (!pCtx || EVP_EncryptInit_ex(pCtx, EVP_aes_128_ecb(), nullptr, key, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(pCtx, 0) != 1 ||
        EVP_EncryptUpdate(pCtx, reinterpret_cast<unsigned char*>(cipher.data()), &iOut,
                          reinterpret_cast<const unsigned char*>(padded.constData()), int(padded.size())) != 1) {
        abort();
    }
    EVP_CIPHER_CTX_free(pCtx);
    return QByteArray("\x01\x02\x03\x04", 4) + cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    globalFuzzSetUpProcess(true);
    STRU_DISPATCH& dispatch = Dispatch();
    const STRU_DISPATCH_TARGET& target = dispatch.targets[data[0] % dispatch.targets.size()];
    const uint8_t flags = data[1];
    QByteArray body(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    if (target.eKind == enum_fuzz_alert_picture || target.eKind == enum_fuzz_alert_clip) {
        body = EncryptedMedia(body);
    }
    CQZUserInfoMgr* pUser = CQZUserInfoMgr::GetInstance();
    pUser->SetAccountType(enum_account_type_quzen);
    STRU_HTTP_REQUEST_CONTEXT context = target.context;
    context.uiSignIn = pUser->GetSignInGeneration() + ((flags & 2) ? 1 : 0);
    const int iChoice = (flags >> 4) & 3;
    if (target.eKind == enum_fuzz_raw && !context.var1.isValid()) {
        context.var1 = QString::number(iChoice);  // the advert slot, the captcha page
    }
    CFuzzReply reply(body, (flags & 1) != 0, (flags & 4) ? 302 : 200);
    target.pObject->HandleHttpReplay(&reply, QString::fromLatin1(target.szKey), target.eKind == enum_fuzz_json,
                                     context);
    // The pictures decoded on worker threads come back through the event loop.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    return 0;
}
