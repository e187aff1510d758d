#pragma once
// The binary record form shared by the client's ".dat" files: little-endian int32 version, int32 record
// count, then the records' fields back to back. Text fields are an int32 UTF-8 byte count and the bytes.
//
// Writers return true only when the device took every byte; readers return true only when every byte was
// read, leaving the value unchanged otherwise. Whole files are saved atomically (a crash or a full disk
// keeps the previous file) and a file that cannot be read in full is deleted.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;

// Longest text (UTF-8 bytes) the limited readers accept; the writers refuse longer texts so that nothing
// is written that could not be read back.
#define DEF_DAT_STRING_MAX_BYTES 20000

bool globalWriteDatInt32(QIODevice& device, qint32 iValue);
bool globalReadDatInt32(QIODevice& device, qint32& iValue);
bool globalWriteDatInt64(QIODevice& device, qint64 i64Value);
bool globalReadDatInt64(QIODevice& device, qint64& i64Value);
bool globalWriteDatBool(QIODevice& device, bool bValue);
bool globalReadDatBool(QIODevice& device, bool& bValue);

// Text of at most DEF_DAT_STRING_MAX_BYTES bytes.
bool globalWriteDatString(QIODevice& device, const QString& strValue);
bool globalReadDatString(QIODevice& device, QString& strValue);
// Text without the limit, for the files whose readers have none.
bool globalWriteDatStringUnlimited(QIODevice& device, const QString& strValue);
bool globalReadDatStringUnlimited(QIODevice& device, QString& strValue);
// Enciphered text: a text field holding globalDesEncryptString of the value. The limit applies to the
// stored (Base64) text; a value whose stored form would exceed it is refused.
bool globalWriteDatEncryptedString(QIODevice& device, const QString& strValue);
bool globalReadDatEncryptedString(QIODevice& device, QString& strValue);

enum enum_dat_file_mode {
    enum_dat_file_mode_normal = 0,
    enum_dat_file_mode_secret = 1,  // readable by the owner only (0600)
};

// The records of a file being saved, each written into memory on its own (see globalSaveDatRecords).
class CDatRecordsBody {
public:
    explicit CDatRecordsBody(const QString& strPath) : m_strPath(strPath) {}
    // Appends the record that writeFields writes; a record it cannot write is left out and logged.
    void Add(const std::function<bool(QIODevice&)>& writeFields);
    // Writes version, count and the records kept (as globalSaveDatFile).
    bool Save(qint32 iVersion, enum_dat_file_mode eMode) const;

private:
    QString m_strPath;
    QByteArray m_bytes;
    qint32 m_iCount = 0;
};

// Saves a whole file: version, count, then the records written by writeRecords. The new content replaces
// the old file only when every byte was written; otherwise the old file stays as it was.
bool globalSaveDatFile(const QString& strPath, qint32 iVersion, qint32 iCount,
                       const std::function<bool(QIODevice&)>& writeRecords,
                       enum_dat_file_mode eMode = enum_dat_file_mode_normal);

// Saves a whole file of records, one per element of the container in its order: writeRecord(device,
// element) writes one record's fields and answers whether it could. A record that cannot be written (a text
// beyond the readers' limit) is left out of the file with a log line, so that the others are still saved
// and read back; the count in the header is that of the records written.
template <typename Container, typename WriteRecord>
bool globalSaveDatRecords(const QString& strPath, qint32 iVersion, const Container& records, WriteRecord writeRecord,
                          enum_dat_file_mode eMode = enum_dat_file_mode_normal) {
    CDatRecordsBody body(strPath);
    for (const auto& element : records) {
        body.Add([&](QIODevice& device) { return writeRecord(device, element); });
    }
    return body.Save(iVersion, eMode);
}

// Loads a whole file. Returns false without touching the file when it cannot be opened; what is in its
// place and is not a file of the client's own (a link, a FIFO, ...) is set aside unread (core/OwnFile.h).
// Reads the version (must equal iVersion) and the count, then calls readRecords with the count when it is
// above zero; a count of zero or less loads nothing and succeeds. A wrong version, a short read or readRecords
// answering false deletes the file and returns false (the caller empties its container).
bool globalLoadDatFile(const QString& strPath, qint32 iVersion,
                       const std::function<bool(QIODevice&, qint32 iCount)>& readRecords);

// The same for a file whose header is the version alone ("Login.dat"): writeBody writes and readBody
// reads everything after the version.
bool globalSaveDatFileWithoutCount(const QString& strPath, qint32 iVersion,
                                   const std::function<bool(QIODevice&)>& writeBody,
                                   enum_dat_file_mode eMode = enum_dat_file_mode_normal);
bool globalLoadDatFileWithoutCount(const QString& strPath, qint32 iVersion,
                                   const std::function<bool(QIODevice&)>& readBody);
