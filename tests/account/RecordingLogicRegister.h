#pragma once
// A recording stand-in for the sign-up and reset logic (registry id 7): every call is appended to a log
// as "Operation(arguments)".

#include <QString>
#include <QStringList>

#include "LogicRegister.h"
#include "interface/ILogicRegister.h"

class CRecordingLogicRegister : public ILogicRegister {
public:
    QStringList m_listCalls;
    void SendHttpGetValidationCode(int iPage) override {
        m_listCalls.append(QStringLiteral("GetValidationCode(%1)").arg(iPage));
    }
    void SendHttpRegister(QString strName, QString strAccount, QString strPassword, QString strMobile, QString strImg,
                          QString strLanguage, QString strClientCode) override {
        m_listCalls.append(QStringLiteral("Register(%1,%2,%3,%4,%5,%6,%7)")
                               .arg(strName, strAccount, strPassword, strMobile, strImg, strLanguage, strClientCode));
    }
    void SendHttpResendActivationCode(QString strEmail, QString strPassword) override {
        m_listCalls.append(QStringLiteral("Resend(%1,%2)").arg(strEmail, strPassword));
    }
    void SendHttpRequestResetPwd(QString strAccount, QString strClientCode) override {
        m_listCalls.append(QStringLiteral("RequestResetPwd(%1,%2)").arg(strAccount, strClientCode));
    }
    void SendHttpResetPwd(QString strAccount, QString strPassword, QString strEmailCode) override {
        m_listCalls.append(QStringLiteral("ResetPwd(%1,%2,%3)").arg(strAccount, strPassword, strEmailCode));
    }
    // The real table: the pages' messages are what a user reads.
    QString GetErrorText(int iCode, QString strDefaultText) override {
        return CLogicRegister().GetErrorText(iCode, strDefaultText);
    }
};
