#include "SendOnce.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstring>

namespace {

// A request body that is read once and cannot be rewound.
class COneShotBody : public QIODevice {
public:
    explicit COneShotBody(const QByteArray& body) : m_body(body) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_body.size() - m_iRead + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* pData, qint64 i64Max) override {
        const qint64 i64Count = qMin(i64Max, qint64(m_body.size()) - m_iRead);
        memcpy(pData, m_body.constData() + m_iRead, size_t(i64Count));
        m_iRead += i64Count;
        return i64Count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_body;
    qint64 m_iRead = 0;
};

}  // namespace

QNetworkReply* globalSendOnce(QNetworkAccessManager* pManager, QNetworkRequest request, const QByteArray& verb,
                              const QByteArray& body) {
    // Every request, with or without a body, goes with one: an empty body is announced as such.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    COneShotBody* pBody = new COneShotBody(body);
    QNetworkReply* pReply = pManager->sendCustomRequest(request, verb, pBody);
    pBody->setParent(pReply);
    return pReply;
}
