/*
 * Turns numbers, flags and texts into little-endian fields on a QIODevice and back, and saves or
 * loads whole files made of them. Texts of every kind pass through WriteText and ReadText, which
 * differ by caller only in whether the length limit applies. Whole files go through the
 * WithoutCount pair, which handles the version, the commit and the deletion; the counted forms
 * wrap the caller's callback in one that handles the count first. CDatRecordsBody collects records
 * in memory beforehand, because the count precedes them in the file.
 */
#include "DatFile.h"

#include "GlobalCrypto.h"
#include "OwnFile.h"
#include "SaveFile.h"
#include "log/QZLog.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

namespace {

// QIODevice::write may take fewer bytes than offered or return -1; both differ from iSize and
// count as failure.
bool WriteExactly(QIODevice& device, const char* pData, qint64 iSize) {
    return device.write(pData, iSize) == iSize;
}

bool ReadExactly(QIODevice& device, char* pData, qint64 iSize) {
    return device.read(pData, iSize) == iSize;
}

// Reads a field of n bytes. The length comes from the file itself: a damaged one must not make the reader
// allocate more than the device holds, so a length beyond the bytes left in a file fails before anything is
// allocated, and a stream is read in pieces that grow only with what actually arrives.
bool ReadField(QIODevice& device, qint32 n, QByteArray& bytes) {
    if (!device.isSequential()) {
        // The caller has already refused a negative n; this test only bounds it from above.
        if (n > device.bytesAvailable()) {
            return false;
        }
        bytes = device.read(n);
        return bytes.size() == n;
    }
    const qint64 kPiece = 64 * 1024;
    bytes.clear();
    // A field of 150000 bytes arrives as pieces of at most 65536, 65536 and 18928 bytes. A length
    // of zero skips the loop and succeeds with an empty field.
    while (bytes.size() < n) {
        const QByteArray piece = device.read(qMin<qint64>(kPiece, n - bytes.size()));
        // An empty piece means an end, an error or no data at the moment. The field then fails
        // without waiting, and the part already gathered is dropped by ReadText.
        if (piece.isEmpty()) {
            return false;
        }
        bytes += piece;
    }
    return true;
}

bool WriteText(QIODevice& device, const QString& strValue, bool bLimited) {
    const QByteArray utf8 = strValue.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 7000 characters of three bytes each make 21000
    // and are refused. Nothing has been written at this point, so a refusal leaves no half field
    // behind.
    if (bLimited && utf8.size() > DEF_DAT_STRING_MAX_BYTES) {
        return false;
    }
    return globalWriteDatInt32(device, static_cast<qint32>(utf8.size())) &&
           WriteExactly(device, utf8.constData(), utf8.size());
}

bool ReadText(QIODevice& device, QString& strValue, bool bLimited) {
    qint32 n = 0;
    if (!globalReadDatInt32(device, n)) {
        return false;
    }
    // A negative length is refused in the unlimited form too, since ReadField relies on it.
    if (n < 0 || (bLimited && n > DEF_DAT_STRING_MAX_BYTES)) {
        return false;
    }
    QByteArray bytes;
    if (!ReadField(device, n, bytes)) {
        return false;
    }
    // A zero byte inside the field ends the text.
    const int zero = bytes.indexOf('\0');
    strValue = QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
    return true;
}

}  // namespace

bool globalWriteDatInt32(QIODevice& device, qint32 iValue) {
    const qint32 le = qToLittleEndian(iValue);
    return WriteExactly(device, reinterpret_cast<const char*>(&le), sizeof le);
}

bool globalReadDatInt32(QIODevice& device, qint32& iValue) {
    // Reading into a local keeps iValue untouched when the device runs short.
    qint32 le = 0;
    if (!ReadExactly(device, reinterpret_cast<char*>(&le), sizeof le)) {
        return false;
    }
    iValue = qFromLittleEndian(le);
    return true;
}

bool globalWriteDatInt64(QIODevice& device, qint64 i64Value) {
    const qint64 le = qToLittleEndian(i64Value);
    return WriteExactly(device, reinterpret_cast<const char*>(&le), sizeof le);
}

bool globalReadDatInt64(QIODevice& device, qint64& i64Value) {
    qint64 le = 0;
    if (!ReadExactly(device, reinterpret_cast<char*>(&le), sizeof le)) {
        return false;
    }
    i64Value = qFromLittleEndian(le);
    return true;
}

bool globalWriteDatBool(QIODevice& device, bool bValue) {
    return globalWriteDatInt32(device, bValue ? 1 : 0);
}

bool globalReadDatBool(QIODevice& device, bool& bValue) {
    qint32 v = 0;
    if (!globalReadDatInt32(device, v)) {
        return false;
    }
    // Only 1 reads as true; any other number, such as 2 or -1, gives false and still counts as a
    // successful read.
    bValue = (v == 1);
    return true;
}

bool globalWriteDatString(QIODevice& device, const QString& strValue) {
    return WriteText(device, strValue, true);
}

bool globalReadDatString(QIODevice& device, QString& strValue) {
    return ReadText(device, strValue, true);
}

bool globalWriteDatStringUnlimited(QIODevice& device, const QString& strValue) {
    return WriteText(device, strValue, false);
}

bool globalReadDatStringUnlimited(QIODevice& device, QString& strValue) {
    return ReadText(device, strValue, false);
}

bool globalWriteDatEncryptedString(QIODevice& device, const QString& strValue) {
    // Enciphering pads to 8 bytes and Base64 adds a third, so 15000 UTF-8 bytes become exactly
    // 20000 and fit, while 15001 are padded to 15008, become 20012 and are refused.
    return WriteText(device, globalDesEncryptString(strValue), true);
}

bool globalReadDatEncryptedString(QIODevice& device, QString& strValue) {
    QString stored;
    if (!ReadText(device, stored, true)) {
        return false;
    }
    strValue = globalDesDecryptString(stored);
    return true;
}

bool globalSaveDatFile(const QString& strPath, qint32 iVersion, qint32 iCount,
                       const std::function<bool(QIODevice&)>& writeRecords, enum_dat_file_mode eMode) {
    return globalSaveDatFileWithoutCount(
        strPath, iVersion,
        [&](QIODevice& device) {
            // The count goes out before the records, so iCount must already match what
            // writeRecords will write; nothing here compares them.
            return globalWriteDatInt32(device, iCount) && (!writeRecords || writeRecords(device));
        },
        eMode);
}

void CDatRecordsBody::Add(const std::function<bool(QIODevice&)>& writeFields) {
    // Each record gets a buffer of its own, so one that fails halfway leaves none of its fields in
    // m_bytes and the count stays in step with the bytes.
    QBuffer record;
    record.open(QIODevice::WriteOnly);
    if (!writeFields(record)) {
        // Only the file is named: the record's texts may be secrets.
        QZ_LOG(L"NimboLumadeskIntl.log", enum_log_level_warning, "globalSaveDatRecords",
               "a record that cannot be written is left out of %s", qPrintable(QFileInfo(m_strPath).fileName()));
        return;
    }
    m_bytes += record.data();
    ++m_iCount;
}

bool CDatRecordsBody::Save(qint32 iVersion, enum_dat_file_mode eMode) const {
    return globalSaveDatFile(
        m_strPath, iVersion, m_iCount, [this](QIODevice& device) { return device.write(m_bytes) == m_bytes.size(); },
        eMode);
}

bool globalLoadDatFile(const QString& strPath, qint32 iVersion,
                       const std::function<bool(QIODevice&, qint32)>& readRecords) {
    return globalLoadDatFileWithoutCount(strPath, iVersion, [&](QIODevice& device) {
        qint32 count = 0;
        if (!globalReadDatInt32(device, count)) {
            return false;
        }
        // readRecords gets the count as the file states it, with no upper bound applied, so it
        // should not reserve memory from it unchecked.
        return count <= 0 || !readRecords || readRecords(device, count);
    });
}

bool globalSaveDatFileWithoutCount(const QString& strPath, qint32 iVersion,
                                   const std::function<bool(QIODevice&)>& writeBody, enum_dat_file_mode eMode) {
    CSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The mode is narrowed before the version and body are written, so that secret content does
    // not land first under wider permissions.
    if (eMode == enum_dat_file_mode_secret) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const bool ok = globalWriteDatInt32(file, iVersion) && (!writeBody || writeBody(file));
    if (!ok) {
        file.CancelWriting();
        return false;
    }
    return file.Commit();
}

bool globalLoadDatFileWithoutCount(const QString& strPath, qint32 iVersion,
                                   const std::function<bool(QIODevice&)>& readBody) {
    QFile file;
    if (!globalOpenOwnFileForReading(file, strPath)) {
        return false;
    }
    qint32 version = 0;
    // The version must match exactly; an older or newer file is not converted but treated like a
    // damaged one and removed below.
    bool ok = globalReadDatInt32(file, version) && version == iVersion;
    if (ok && readBody) {
        ok = readBody(file);
    }
    file.close();
    if (!ok) {
        QFile::remove(strPath);
    }
    return ok;
}
