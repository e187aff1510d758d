#pragma once
// The wrong PIN entries of each camera and the time of the last one, kept in "pincodeerrorcount.dat";
// the PIN pages lock a camera after 5 wrong entries for 30 minutes. GUI thread only.

#include <QString>

#include <map>

// Wrong PINs that lock a camera, and for how long after the last one.
constexpr int kPinCodeAttempts = 5;
constexpr qint64 kPinCodeLockMs = 1800000;

struct STRU_PINCODE_ERROR_COUNT {
    qint32 iErrorCount = 0;
    qint64 llLastErrorTime = 0;  // milliseconds since 1970-01-01 UTC
};

class CPinCodeErrorCountCache {
    Q_DISABLE_COPY_MOVE(CPinCodeErrorCountCache)
public:
    // The process-wide cache, loaded on the first call.
    static CPinCodeErrorCountCache* GetInstance();

    CPinCodeErrorCountCache() = default;

    bool Load();
    bool GetErrorCount(const QString& strUid, int& iCount, qint64& llLastErrorTime) const;
    void SetErrorCount(const QString& strUid, int iCount, qint64 llLastErrorTime);
    // Erases the camera's entry and saves, also when there was none.
    void RemoveErrorCount(const QString& strUid);

private:
    bool Save();

    std::map<QString, STRU_PINCODE_ERROR_COUNT> m_mapErrorCount;
};
