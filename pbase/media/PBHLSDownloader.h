#pragma once
// Copies the media of an HLS playlist into a local file without decoding: every stream goes into a
// container chosen by the file name (".mp4"), ADTS AAC is turned into the MP4 form ("aac_adtstoasc"), and
// timestamps are rewritten to start at zero and to keep increasing across segments that restart them.
// One downloader serves one download on its own worker thread and reports through its handler.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "PBRuntime.h"

namespace pbase {

class PBHLSDownloaderHandler {
public:
    // Not called by the downloader.
    virtual void onReserved1(int, int) {}
    virtual void onReserved2(int, int) {}
    // Progress 0 to 99 of the playlist `url`, on the worker thread.
    virtual void onDownloadProgress(const char* url, int percent) = 0;
    // The end: 0 when the whole playlist was copied, -1 when the address or the path is missing, else
    // FFmpeg's negative error code. Not called after a cancel.
    virtual void onDownLoadState(const char* url, int code) = 0;
    virtual ~PBHLSDownloaderHandler() = default;
};

class PBHLSDownloader {
public:
    // A new downloader (null when memory runs out); the worker is made but not started.
    static PBHLSDownloader* createInstance(const char* m3u8Url, const char* outputPath,
                                           PBHLSDownloaderHandler* handler);

    virtual void start() = 0;
    // Asks the worker to stop; blocking network reads are aborted.
    virtual void cancel() = 0;
    // Bytes copied since the last call.
    virtual int takeReceivedBytes() = 0;
    // Waits for the worker to end.
    virtual void waitForEnd() = 0;
    virtual ~PBHLSDownloader() = default;
};

class PBHLSDownloaderImpl : public PBHLSDownloader {
public:
    PBHLSDownloaderImpl(const char* m3u8Url, const char* outputPath, PBHLSDownloaderHandler* handler);
    ~PBHLSDownloaderImpl() override;
    PBHLSDownloaderImpl(const PBHLSDownloaderImpl&) = delete;
    PBHLSDownloaderImpl& operator=(const PBHLSDownloaderImpl&) = delete;

    void start() override;
    void cancel() override;
    int takeReceivedBytes() override;
    void waitForEnd() override;

private:
    static bool threadBody(void* userData, intptr_t param);
    static int interruptCallback(void* opaque);
    void download();
    void reportState(int code);

    const std::string m_url;
    const std::string m_outputPath;
    const bool m_hasUrl;
    const bool m_hasPath;
    std::atomic<int> m_receivedBytes{0};
    std::atomic<int64_t> m_totalBytes{0};
    PBThreadWrapper* m_thread = nullptr;
    PBHLSDownloaderHandler* const m_handler;
    std::atomic<bool> m_cancel{false};
    // Whether a started download has not ended yet (the thread wrapper's own stop would keep a body that
    // has not begun from running at all, so the end is awaited here).
    std::mutex m_endMutex;
    std::condition_variable m_ended;
    bool m_downloading = false;
};

}  // namespace pbase
