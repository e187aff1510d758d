#pragma once
// Test equipment: the ffprobe and ffmpeg command lines as the outside judge of media files the client
// writes. Every call waits at most 60 s.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ffprobe {

struct Result {
    QByteArray out;
    QByteArray err;
    bool ok = false;
};

inline Result run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    Result result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

// The streams of a file: objects with "codec_name", "codec_type", "width", "height", "sample_rate",
// "channels", ...
inline QJsonArray streams(const QString& path) {
    const Result result =
        run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                                        QStringLiteral("-of"), QStringLiteral("json"), path});
    return QJsonDocument::fromJson(result.out).object().value(QStringLiteral("streams")).toArray();
}

// The packets of one stream in file order: objects with "pts", "pts_time", "dts", "flags", "size" ...
inline QJsonArray packets(const QString& path, int stream) {
    const Result result =
        run(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QString::number(stream),
             QStringLiteral("-show_packets"), QStringLiteral("-of"), QStringLiteral("json"), path});
    return QJsonDocument::fromJson(result.out).object().value(QStringLiteral("packets")).toArray();
}

// The packets' times of one stream in milliseconds, rounded.
inline QList<qint64> packetTimesMs(const QString& path, int stream) {
    QList<qint64> times;
    for (const QJsonValue& packet : packets(path, stream)) {
        times << qRound64(packet.toObject().value(QStringLiteral("pts_time")).toString().toDouble() * 1000);
    }
    return times;
}

// What a full decode of the file prints at level "error": empty for a clean file. With `everyFrame`,
// pictures keep their own times instead of being fitted to the stream's nominal rate, which the command
// line reports as an error for pictures that come closer than one nominal period (a live camera's
// jitter).
inline QByteArray decodeErrors(const QString& path, bool everyFrame = false) {
    QStringList arguments{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                          QStringLiteral("-i"), path};
    if (everyFrame) {
        arguments << QStringLiteral("-fps_mode") << QStringLiteral("passthrough") << QStringLiteral("-enc_time_base")
                  << QStringLiteral("-1");
    }
    arguments << QStringLiteral("-f") << QStringLiteral("null") << QStringLiteral("-");
    const Result result = run(QStringLiteral("ffmpeg"), arguments);
    return result.ok ? result.err : QByteArray("ffmpeg failed: ") + result.err;
}

// The video of a file decoded to raw I420 pictures, one after the other.
inline QByteArray decodedPictures(const QString& path) {
    return run(QStringLiteral("ffmpeg"),
               {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-fps_mode"),
                QStringLiteral("passthrough"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-")})
        .out;
}

}  // namespace ffprobe
