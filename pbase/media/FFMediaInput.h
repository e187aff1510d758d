#pragma once
// How the engine opens media with FFmpeg, with the protocols it may reach fixed by the kind of address:
// - an "https://" address may use only https, tls, tcp and crypto; the peer's certificate is verified
//   (against the bundle the application names, else the system's) and every transfer has a time-out;
// - anything else without a "scheme://" is a local file, opened as "file:" + its absolute path with only
//   the file protocol, so no part of a file name is ever read as a protocol;
// - every other address (http, rtmp, ...) is refused, and so is every network input, top level or nested,
//   redirected to an address that is not https (AVERROR(EPERM)). FFmpeg follows no redirect itself (it
//   would connect to the new address before its scheme could be judged): each open is made with
//   "max_redirects" 0, and a redirect to an https address is followed here by opening that address, up to
//   5 times (kMaxRedirects); the address an input was finally read from is checked again after the open.
// FFmpeg hands an input's options to the inputs that a demuxer opens itself (HLS segments, keys and
// playlists) only in part, so every nested open goes through the format context's io_open hook, which
// adds them; that hook also records a failed open or read of a nested input, which the HLS demuxer would pass over
// by going on to the next segment.
// An opening is bounded twice, since a playlist may lead to others without end (one that names itself as its
// variant is read again and again, each read quick enough for every transfer time-out): the header may open at
// most kMaxHeaderInputs nested inputs (playlists, keys, segments), and the opening as a whole (the header and the
// data read to find the streams) ends with AVERROR(ETIMEDOUT) at the deadline the application names.

#include <atomic>
#include <cstdint>
#include <string>

struct AVDictionary;
struct AVFormatContext;
struct AVIOContext;
struct AVIOInterruptCB;

namespace pbase {

// The longest an opening may take unless the application names another, in milliseconds.
constexpr int kDefaultMediaOpenLimitMs = 60000;
// How many inputs the header of an input may open itself (variant playlists, keys, first segments).
constexpr int kMaxHeaderInputs = 32;

// Set once by the application: a bundle of extra trusted certificates (empty: the system's store), the
// time-out of a network transfer in milliseconds (0 or less: FFmpeg's default) and the longest an input's
// opening may take in milliseconds (0 or less: no limit).
void setMediaNetworkOptions(const std::string& caFile, int transferTimeoutMs,
                            int openLimitMs = kDefaultMediaOpenLimitMs);

// "file:" + the absolute form of `path`, reached through the run's hold on its root when it lies in one
// (platform::heldPath): a folder swapped on the way while a file is recorded or downloaded cannot take it
// elsewhere.
std::string localMediaName(const std::string& path);

// Whether FFmpeg may open `address` as an input: an https address or a local path.
bool isAllowedMediaAddress(const char* address);

class FFMediaInput {
public:
    FFMediaInput() = default;
    ~FFMediaInput();
    FFMediaInput(const FFMediaInput&) = delete;
    FFMediaInput& operator=(const FFMediaInput&) = delete;

    // Opens `address` (see above) with FFmpeg guessing the format; `interrupt` may abort blocking I/O and
    // `extraOptions` (may be null, not taken over) go to the demuxer. 0, or a negative AVERROR code
    // (AVERROR(EINVAL) for an address of a refused kind, AVERROR(ETIMEDOUT) past the opening's deadline).
    int open(const char* address, const AVIOInterruptCB* interrupt, const AVDictionary* extraOptions);
    // avformat_find_stream_info within the opening's deadline, which ends with it: 0 or a negative AVERROR code.
    int findStreamInfo();
    AVFormatContext* context() const { return m_context; }
    // The first failed read (other than the end of the data) of an input the demuxer opened itself; 0.
    int nestedError() const { return m_nestedError; }
    // Whether the address was a network one.
    bool isNetwork() const { return m_network; }
    void close();

private:
    static int ioOpen(AVFormatContext* context, AVIOContext** pb, const char* url, int flags, AVDictionary** options);
    // FFmpeg's own open of a network input, with redirects to https addresses followed (see above).
    int openFollowingRedirects(AVFormatContext* context, AVIOContext** pb, const char* url, int flags,
                               AVDictionary** options) const;
    static int ioClose2(AVFormatContext* context, AVIOContext* pb);
    // The caller's interrupt, or the opening's deadline passed.
    static int interrupted(void* opaque);
    // `result` of an opening step, AVERROR(ETIMEDOUT) when the deadline cut it short.
    int openingResult(int result) const;
    // Whether the opened network input's final address (after redirects) is https.
    static bool isHttpsLocation(AVIOContext* pb, const char* url);
    void addOptions(AVDictionary** options) const;

    AVFormatContext* m_context = nullptr;
    int (*m_defaultOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;
    int (*m_defaultClose2)(AVFormatContext*, AVIOContext*) = nullptr;
    // The caller's interrupt.
    int (*m_interruptCallback)(void*) = nullptr;
    void* m_interruptOpaque = nullptr;
    // Steady-clock nanoseconds at which the opening ends; 0 once it has ended (or without a limit).
    int64_t m_openDeadlineNs = 0;
    bool m_timedOut = false;
    // Whether avformat_open_input is reading the header, and how many nested inputs it has opened.
    bool m_readingHeader = false;
    int m_headerInputs = 0;
    bool m_network = false;
    int m_opens = 0;
    std::atomic<int> m_nestedError{0};
};

}  // namespace pbase
