#pragma once
// Building blocks of ".dat" fixtures: little-endian integers and text fields, and whole-file access.

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray datInt32(qint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

inline QByteArray datInt64(qint64 v) {
    QByteArray b(8, '\0');
    for (int i = 0; i < 8; ++i)
        b[i] = char((quint64(v) >> (8 * i)) & 0xFF);
    return b;
}

// A text field: int32 byte count, then the bytes.
inline QByteArray datText(const QByteArray& utf8) {
    return datInt32(qint32(utf8.size())) + utf8;
}

inline QByteArray datText(const QString& text) {
    return datText(text.toUtf8());
}

inline QByteArray datText(const char* utf8) {
    return datText(QByteArray(utf8));
}

inline QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
