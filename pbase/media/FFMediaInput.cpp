/*
 * Opens a local file or https address as an FFmpeg input and keeps control of whatever its demuxer
 * opens in turn. open() puts its own interrupt, io_open and io_close2 into the format context,
 * with the object itself as opaque, so FFmpeg calls back into interrupted, ioOpen and ioClose2.
 * Nested inputs reach the demuxer inside a wrapper whose read callback keeps the first failure in
 * m_nestedError. The deadline that open() sets runs on until findStreamInfo() clears it, so that
 * call belongs straight after a successful open. The network options are shared by the whole
 * process behind one mutex.
 */
#include "media/FFMediaInput.h"

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "file/RunPlaces.h"
#include "media/FFLog.h"
#include "media/MediaLibrary.h"

namespace pbase {

namespace {

// https runs over tls and tls over tcp, and FFmpeg checks each layer against this list, so the
// lower ones must be named too. crypto is the layer that decrypts HLS segments.
constexpr const char* kNetworkProtocols = "https,tls,tcp,crypto";
constexpr const char* kFileProtocols = "file";
// Size of the buffer of a wrapped nested input.
constexpr int kWrapBufferSize = 32768;
// How many redirects one open follows.
constexpr int kMaxRedirects = 5;

// Guards the three settings below. The bundle and the time-out are read again at each network
// open, nested ones included, while the opening limit is read once in open().
std::mutex g_optionsMutex;
std::string g_caFile;
int g_transferTimeoutMs = 0;
int g_openLimitMs = kDefaultMediaOpenLimitMs;

int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A nested input seen through our own I/O context, so that its read errors are noticed.
struct WrappedInput {
    // The context made by the real open; it stays alive until ioClose2 unwraps and closes it.
    AVIOContext* inner = nullptr;
    // Points at m_nestedError of the owning FFMediaInput, which must therefore outlive the
    // wrapper.
    std::atomic<int>* error = nullptr;
};

int wrappedRead(void* opaque, uint8_t* buffer, int size) {
    auto* wrapped = static_cast<WrappedInput*>(opaque);
    const int result = mediaLibrary().avio_read(wrapped->inner, buffer, size);
    // The end of the data is normal and AVERROR_EXIT comes from an interrupt, so neither counts as
    // a failure. Exchanging only from 0 keeps the first error when more follow.
    if (result < 0 && result != AVERROR_EOF && result != AVERROR_EXIT) {
        int none = 0;
        wrapped->error->compare_exchange_strong(none, result);
    }
    // FFmpeg expects a read callback to signal the end with AVERROR_EOF, not with 0 bytes.
    return result == 0 ? AVERROR_EOF : result;
}

int64_t wrappedSeek(void* opaque, int64_t offset, int whence) {
    auto* wrapped = static_cast<WrappedInput*>(opaque);
    // AVSEEK_SIZE asks for the total size and must not move the read position.
    if (whence & AVSEEK_SIZE) {
        return mediaLibrary().avio_size(wrapped->inner);
    }
    return mediaLibrary().avio_seek(wrapped->inner, offset, whence & ~AVSEEK_FORCE);
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The scheme of `address` ("https" of "https://..."); empty when it has none.
std::string schemeOf(const std::string& address) {
    // A colon ends a scheme only when every character before it may stand in one: "a/b:c" has its
    // colon at 3 but a slash at 1, so it has no scheme.
    const size_t colon = address.find(':');
    if (colon == 0 || colon == std::string::npos ||
        address.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") < colon) {
        return std::string();
    }
    return address.substr(0, colon);
}

// A redirect's "Location" value `reference` made absolute against `base`, the absolute address it came from.
std::string resolveAddress(const std::string& base, const std::string& reference) {
    if (!schemeOf(reference).empty()) {
        return reference;
    }
    const std::string scheme = schemeOf(base);
    if (reference.compare(0, 2, "//") == 0) {
        return scheme + ":" + reference;
    }
    const size_t authority = scheme.size() + 3;  // past "scheme://"
    // A base with nothing after its host finds no match; the minimum turns that into the full
    // length, so the origin is the whole base and the path is empty.
    const size_t pathStart = std::min(base.find_first_of("/?#", authority), base.size());
    const std::string origin = base.substr(0, pathStart);
    if (!reference.empty() && reference[0] == '/') {
        return origin + reference;
    }
    const std::string path = base.substr(pathStart, base.find_first_of("?#", pathStart) - pathStart);
    if (reference.empty() || reference[0] == '?' || reference[0] == '#') {
        return origin + path + reference;
    }
    const size_t slash = path.rfind('/');
    return origin + (slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1)) + reference;
}

}  // namespace

void setMediaNetworkOptions(const std::string& caFile, int transferTimeoutMs, int openLimitMs) {
    std::lock_guard<std::mutex> guard(g_optionsMutex);
    g_caFile = caFile;
    g_transferTimeoutMs = transferTimeoutMs;
    g_openLimitMs = openLimitMs;
}

std::string localMediaName(const std::string& path) {
    // With an error code, absolute() reports a failure instead of throwing, and the path is then
    // used as given. lexically_normal folds "." and ".." by text alone, without following links.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return "file:" + platform::heldPath(error ? path : absolute.lexically_normal().string());
}

bool isAllowedMediaAddress(const char* address) {
    if (!address || !*address) {
        return false;
    }
    if (::strncasecmp(address, "https://", 8) == 0) {
        return true;
    }
    // The text is looked for anywhere, not just at the front. A name such as "rtmp:x" passes as a
    // local path, and the "file:" that localMediaName puts before it keeps it a file name.
    return std::strstr(address, "://") == nullptr;
}

bool FFMediaInput::isHttpsLocation(AVIOContext* pb, const char* url) {
    // The address the data finally came from, after any redirect. An input without one (a decrypting
    // layer over its segment) is judged by the address it was opened with.
    uint8_t* location = nullptr;
    // The search goes down from the I/O context to the protocol beneath it. The string returned is
    // a copy that has to be freed here.
    if (pb && mediaLibrary().av_opt_get(pb, "location", AV_OPT_SEARCH_CHILDREN, &location) >= 0 && location) {
        const bool https = ::strncasecmp(reinterpret_cast<const char*>(location), "https://", 8) == 0;
        mediaLibrary().av_free(location);
        return https;
    }
    if (url && ::strncasecmp(url, "crypto+", 7) == 0) {
        url += 7;
    }
    return url && ::strncasecmp(url, "https://", 8) == 0;
}

FFMediaInput::~FFMediaInput() {
    close();
}

void FFMediaInput::addOptions(AVDictionary** options) const {
    if (!m_network) {
        return;
    }
    std::lock_guard<std::mutex> guard(g_optionsMutex);
    mediaLibrary().av_dict_set(options, "tls_verify", "1", 0);
    if (!g_caFile.empty()) {
        mediaLibrary().av_dict_set(options, "ca_file", g_caFile.c_str(), 0);
    }
    if (g_transferTimeoutMs > 0) {
        // rw_timeout is in microseconds: 15000 ms becomes 15000000. The product is 64-bit because
        // an int would overflow above 2147483 ms.
        mediaLibrary().av_dict_set_int(options, "rw_timeout", int64_t(g_transferTimeoutMs) * 1000, 0);
    }
    mediaLibrary().av_dict_set(options, "max_redirects", "0", 0);
}

int FFMediaInput::open(const char* address, const AVIOInterruptCB* interrupt, const AVDictionary* extraOptions) {
    close();
    if (!isAllowedMediaAddress(address)) {
        return AVERROR(EINVAL);
    }
    if (!loadMediaLibrary()) {
        return AVERROR(ENOSYS);
    }
    routeFFmpegLog();  // which HttpReplyWatch needs
    m_network = ::strncasecmp(address, "https://", 8) == 0;
    const std::string name = m_network ? std::string(address) : localMediaName(address);
    m_context = mediaLibrary().avformat_alloc_context();
    if (!m_context) {
        return AVERROR(ENOMEM);
    }
    // The callback and its opaque are copied, so the caller's struct may go after this call, but
    // what the opaque points to must last as long as the input.
    m_interruptCallback = interrupt ? interrupt->callback : nullptr;
    m_interruptOpaque = interrupt ? interrupt->opaque : nullptr;
    {
        std::lock_guard<std::mutex> guard(g_optionsMutex);
        m_openDeadlineNs = g_openLimitMs > 0 ? steadyNowNs() + int64_t(g_openLimitMs) * 1000000 : 0;
    }
    m_timedOut = false;
    // Every blocking step of the input and of the inputs its demuxer opens asks this one.
    m_context->interrupt_callback = AVIOInterruptCB{&FFMediaInput::interrupted, this};
    // Saved before they are replaced, because ioOpen and ioClose2 still do the real work through
    // them.
    m_defaultOpen = m_context->io_open;
    m_defaultClose2 = m_context->io_close2;
    m_context->opaque = this;
    m_context->io_open = &FFMediaInput::ioOpen;
    m_context->io_close2 = &FFMediaInput::ioClose2;
    m_opens = 0;
    m_headerInputs = 0;
    m_nestedError = 0;

    AVDictionary* options = nullptr;
    // The caller's options are copied first, so the entries set below replace any of the same
    // name.
    mediaLibrary().av_dict_copy(&options, extraOptions, 0);
    mediaLibrary().av_dict_set(&options, "protocol_whitelist", m_network ? kNetworkProtocols : kFileProtocols, 0);
    // A kept-alive HLS connection is reused through FFmpeg's internal URL context, which a wrapped
    // input does not expose; every segment gets a connection of its own.
    mediaLibrary().av_dict_set(&options, "http_persistent", "0", 0);
    addOptions(&options);
    m_readingHeader = true;
    const int result = mediaLibrary().avformat_open_input(&m_context, name.c_str(), nullptr, &options);
    m_readingHeader = false;
    mediaLibrary().av_dict_free(&options);
    if (result < 0) {
        m_context = nullptr;  // freed by avformat_open_input
        m_openDeadlineNs = 0;
    }
    return openingResult(result);
}

int FFMediaInput::findStreamInfo() {
    const int result = m_context ? mediaLibrary().avformat_find_stream_info(m_context, nullptr) : AVERROR(EINVAL);
    const int reported = openingResult(result);
    m_openDeadlineNs = 0;  // reading goes on under the transfer time-out alone
    return reported;
}

// FFmpeg reports an interrupted step with its own code, so the flag tells a passed deadline from
// other failures. A step that succeeded keeps its result.
int FFMediaInput::openingResult(int result) const {
    return m_timedOut && result < 0 ? AVERROR(ETIMEDOUT) : result;
}

int FFMediaInput::interrupted(void* opaque) {
    auto* self = static_cast<FFMediaInput*>(opaque);
    // The caller is asked first, so its own abort is not marked as a time-out.
    if (self->m_interruptCallback && self->m_interruptCallback(self->m_interruptOpaque)) {
        return 1;
    }
    if (self->m_openDeadlineNs != 0 && steadyNowNs() >= self->m_openDeadlineNs) {
        self->m_timedOut = true;
        return 1;
    }
    return 0;
}

void FFMediaInput::close() {
    if (m_context) {
        mediaLibrary().avformat_close_input(&m_context);
    }
}

int FFMediaInput::ioOpen(AVFormatContext* context, AVIOContext** pb, const char* url, int flags,
                         AVDictionary** options) {
    auto* self = static_cast<FFMediaInput*>(context->opaque);
    self->addOptions(options);
    // The first open after open() is the address itself; every later one is nested.
    const bool nested = self->m_opens++ > 0;
    // Only nested reads made during the header are counted, so segments opened during playback are
    // not limited. With a limit of 32, the 33rd is refused, and only that one is logged.
    if (nested && self->m_readingHeader && !(flags & AVIO_FLAG_WRITE) && ++self->m_headerInputs > kMaxHeaderInputs) {
        // Playlists that lead to one another (or to themselves) without end: nothing more is fetched.
        if (self->m_headerInputs == kMaxHeaderInputs + 1) {
            mediaLibrary().av_log(nullptr, AV_LOG_ERROR, "An input leads to more than %d others before it opens\n",
                                  kMaxHeaderInputs);
        }
        int none = 0;
        self->m_nestedError.compare_exchange_strong(none, AVERROR(ELOOP));
        return AVERROR(ELOOP);
    }
    int result = self->m_network && !(flags & AVIO_FLAG_WRITE)
                     ? self->openFollowingRedirects(context, pb, url, flags, options)
                     : self->m_defaultOpen(context, pb, url, flags, options);
    if (result >= 0 && self->m_network && !(flags & AVIO_FLAG_WRITE) && !isHttpsLocation(*pb, url)) {
        // Redirected out of TLS: nothing read in clear is used.
        self->m_defaultClose2(context, *pb);
        *pb = nullptr;
        result = AVERROR(EPERM);
    }
    if (!nested || (flags & AVIO_FLAG_WRITE)) {
        return result;  // the address itself reports its errors through the demuxer
    }
    if (result < 0) {
        if (result != AVERROR_EXIT) {
            int none = 0;
            self->m_nestedError.compare_exchange_strong(none, result);
        }
        return result;
    }
    auto* wrapped = new WrappedInput{*pb, &self->m_nestedError};
    auto* buffer = static_cast<unsigned char*>(mediaLibrary().av_malloc(kWrapBufferSize));
    AVIOContext* outer = buffer ? mediaLibrary().avio_alloc_context(buffer, kWrapBufferSize, 0, wrapped, &wrappedRead,
                                                                    nullptr, &wrappedSeek)
                                : nullptr;
    // The real open has succeeded by now, so lack of memory costs only the recording of read
    // errors, not the input.
    if (!outer) {
        mediaLibrary().av_free(buffer);
        delete wrapped;
        return result;  // read unwrapped
    }
    // A new context with a seek callback counts as seekable; copying the inner value keeps the
    // demuxer from seeking in a stream that cannot.
    outer->seekable = (*pb)->seekable;
    *pb = outer;
    return result;
}

int FFMediaInput::openFollowingRedirects(AVFormatContext* context, AVIOContext** pb, const char* url, int flags,
                                         AVDictionary** options) const {
    // A decrypting layer over the address stays over every address it is redirected to.
    const bool crypto = ::strncasecmp(url, "crypto+", 7) == 0;
    std::string address = crypto ? url + 7 : url;
    AVDictionary* given = nullptr;
    // An open takes the entries it uses out of the dictionary, so each further try needs the full
    // set restored from this copy.
    mediaLibrary().av_dict_copy(&given, *options, 0);
    int result = 0;
    for (int redirects = 0;; ++redirects) {
        // A new watch for each try, so a status or location left from the previous reply is not
        // judged again.
        HttpReplyWatch reply;
        result = m_defaultOpen(context, pb, ((crypto ? "crypto+" : "") + address).c_str(), flags, options);
        // The count is tested after the open, so 5 redirects allow 6 opens, and a sixth redirect
        // returns its AVERROR(EIO).
        if (result != AVERROR(EIO) || !isRedirect(reply.status()) || reply.location().empty() ||
            redirects == kMaxRedirects) {
            break;
        }
        address = resolveAddress(address, reply.location());
        if (::strncasecmp(address.c_str(), "https://", 8) != 0) {
            // Only the scheme: the address may carry a token.
            mediaLibrary().av_log(nullptr, AV_LOG_WARNING, "A redirect to a \"%s\" address is not followed\n",
                                  schemeOf(address).c_str());
            result = AVERROR(EPERM);
            break;
        }
        mediaLibrary().av_dict_free(options);
        mediaLibrary().av_dict_copy(options, given, 0);
    }
    mediaLibrary().av_dict_free(&given);
    return result;
}

int FFMediaInput::ioClose2(AVFormatContext* context, AVIOContext* pb) {
    auto* self = static_cast<FFMediaInput*>(context->opaque);
    // The read callback tells a wrapped context from one the default open returned directly.
    if (pb && pb->read_packet == &wrappedRead) {
        auto* wrapped = static_cast<WrappedInput*>(pb->opaque);
        AVIOContext* inner = wrapped->inner;
        delete wrapped;
        // The buffer is freed through the context, since FFmpeg may have replaced the one first
        // allocated, and avio_context_free does not free it.
        mediaLibrary().av_freep(&pb->buffer);
        mediaLibrary().avio_context_free(&pb);
        return self->m_defaultClose2(context, inner);
    }
    return self->m_defaultClose2(context, pb);
}

}  // namespace pbase
