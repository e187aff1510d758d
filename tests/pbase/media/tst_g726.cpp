// The G.726 codec: the bit packer's byte counts and carried bits, accepted and refused rates, and every
// rate's round trip of a tone, checked both with our own decoder and with FFmpeg's G.726 decoder, an
// implementation of the Recommendation written independently of ours.
#include <QtTest>

#include <cmath>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include "media/G726.h"

using namespace pbase;

namespace {

constexpr int kSampleRate = 8000;

std::vector<int16_t> tone(int count, double frequency, double amplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / kSampleRate)));
    }
    return samples;
}

std::vector<uint8_t> encode(int rate, const std::vector<int16_t>& samples) {
    G726State state;
    if (!g726Init(&state, rate)) {
        return {};
    }
    std::vector<uint8_t> out(samples.size() + 8);
    const int written = g726Encode(&state, out.data(), samples.data(), static_cast<int>(samples.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

std::vector<int16_t> decode(int rate, const std::vector<uint8_t>& bytes) {
    G726State state;
    if (!g726Init(&state, rate)) {
        return {};
    }
    std::vector<int16_t> samples(bytes.size() * 8 / 2 + 2);
    const int written = g726Decode(&state, samples.data(), bytes.data(), static_cast<int>(bytes.size()));
    samples.resize(static_cast<size_t>(written));
    return samples;
}

// FFmpeg's "g726" decoder reads codes most significant bit first, as our packer writes them.
std::vector<int16_t> decodeWithFFmpeg(int bits, const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> samples;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_G726);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (context && packet && frame) {
        context->sample_rate = kSampleRate;
        av_channel_layout_default(&context->ch_layout, 1);
        context->bits_per_coded_sample = bits;
        if (avcodec_open2(context, codec, nullptr) == 0 && av_new_packet(packet, static_cast<int>(bytes.size())) == 0) {
            std::memcpy(packet->data, bytes.data(), bytes.size());
            if (avcodec_send_packet(context, packet) == 0) {
                while (avcodec_receive_frame(context, frame) == 0) {
                    const auto* data = reinterpret_cast<const int16_t*>(frame->data[0]);
                    samples.insert(samples.end(), data, data + frame->nb_samples);
                }
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return samples;
}

// Signal-to-noise ratio in dB of `decoded` against `original`, past the coder's start-up.
double snr(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded, int skip) {
    double signal = 0;
    double noise = 0;
    const size_t count = std::min(original.size(), decoded.size());
    for (size_t i = static_cast<size_t>(skip); i < count; ++i) {
        const double s = original[i];
        const double e = s - decoded[i];
        signal += s * s;
        noise += e * e;
    }
    return noise == 0 ? 200.0 : 10 * std::log10(signal / noise);
}

}  // namespace

class TestG726 : public QObject {
    Q_OBJECT

private slots:
    void rates_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::newRow("16 kbit/s") << 16000 << 2;
        QTest::newRow("24 kbit/s") << 24000 << 3;
        QTest::newRow("32 kbit/s") << 32000 << 4;
        QTest::newRow("40 kbit/s") << 40000 << 5;
        QTest::newRow("8000 refused") << 8000 << 0;
        QTest::newRow("64000 refused") << 64000 << 0;
        QTest::newRow("0 refused") << 0 << 0;
        QTest::newRow("negative refused") << -16000 << 0;
        QTest::newRow("16001 refused") << 16001 << 0;
    }
    void rates() {
        QFETCH(int, rate);
        QFETCH(int, bits);
        G726State state;
        state.bitCount = 5;
        G726State* result = g726Init(&state, rate);
        if (bits == 0) {
            QVERIFY(!result);
            return;
        }
        QCOMPARE(result, &state);
        QCOMPARE(state.bitsPerSample, bits);
        QCOMPARE(state.yl, 34816);
        QCOMPARE(state.yu, int16_t(544));
        QCOMPARE(state.dq[5], int16_t(32));
        QCOMPARE(state.sr[1], int16_t(32));
        QCOMPARE(state.b[0], int16_t(0));
        QCOMPARE(state.bitCount, 0);
    }

    // Bytes written and bits kept for the next call.
    void packing_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("carried");
        QTest::newRow("16k, 160 samples") << 16000 << 160 << 40 << 0;
        QTest::newRow("16k, 161 samples") << 16000 << 161 << 40 << 2;
        QTest::newRow("16k, 3 samples") << 16000 << 3 << 0 << 6;
        QTest::newRow("24k, 8 samples") << 24000 << 8 << 3 << 0;
        QTest::newRow("24k, 9 samples") << 24000 << 9 << 3 << 3;
        QTest::newRow("32k, 161 samples") << 32000 << 161 << 80 << 4;
        QTest::newRow("40k, 8 samples") << 40000 << 8 << 5 << 0;
        QTest::newRow("40k, 3 samples") << 40000 << 3 << 1 << 7;
    }
    void packing() {
        QFETCH(int, rate);
        QFETCH(int, samples);
        QFETCH(int, bytes);
        QFETCH(int, carried);
        const std::vector<int16_t> input = tone(samples, 1000, 6000);
        G726State state;
        QVERIFY(g726Init(&state, rate));
        std::vector<uint8_t> out(static_cast<size_t>(samples) + 8);
        QCOMPARE(g726Encode(&state, out.data(), input.data(), samples), bytes);
        QCOMPARE(state.bitCount, carried);
    }

    // Carried bits lead the next call's output: split calls give the bytes of one call.
    void splitCallsMatchOneCall_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("first");
        QTest::newRow("16k, 161 + rest") << 16000 << 161;
        QTest::newRow("24k, 7 + rest") << 24000 << 7;
        QTest::newRow("40k, 13 + rest") << 40000 << 13;
    }
    void splitCallsMatchOneCall() {
        QFETCH(int, rate);
        QFETCH(int, first);
        const std::vector<int16_t> input = tone(320, 700, 9000);
        const std::vector<uint8_t> whole = encode(rate, input);
        G726State state;
        QVERIFY(g726Init(&state, rate));
        std::vector<uint8_t> split(input.size() + 8);
        int written = g726Encode(&state, split.data(), input.data(), first);
        written +=
            g726Encode(&state, split.data() + written, input.data() + first, static_cast<int>(input.size()) - first);
        split.resize(static_cast<size_t>(written));
        QCOMPARE(split, whole);
    }

    // Codes are packed most significant bit first: at 16 kbit/s the first sample's code is the top two
    // bits of the first byte.
    void firstCodeInTopBits() {
        const std::vector<int16_t> input = tone(4, 1000, 12000);
        G726State state;
        QVERIFY(g726Init(&state, 16000));
        std::vector<int> codes;
        for (int16_t sample : input) {
            codes.push_back(state.encode(&state, sample >> 2));
        }
        const std::vector<uint8_t> bytes = encode(16000, input);
        QCOMPARE(bytes.size(), size_t(1));
        QCOMPARE(int(bytes[0]), (codes[0] << 6) | (codes[1] << 4) | (codes[2] << 2) | codes[3]);
    }

    // A 1 kHz and a 300 Hz tone through every rate come back within the rate's signal-to-noise ratio. The
    // same bytes decoded by FFmpeg agree with our decoder at 24 and 32 kbit/s; FFmpeg's G.726 differs from
    // the Recommendation in details that show at 16 kbit/s (less) and at 40 kbit/s (its zero-predictor
    // leak is 2^-8 at every rate), where only its own quality is looked at, or nothing.
    void roundTrip_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("minimumSnr");
        QTest::addColumn<double>("ffmpegSnr");
        QTest::addColumn<double>("agreement");
        QTest::newRow("16k, 1 kHz") << 16000 << 2 << 1000.0 << 15.0 << 12.0 << 0.0;
        QTest::newRow("16k, 300 Hz") << 16000 << 2 << 300.0 << 15.0 << 12.0 << 0.0;
        QTest::newRow("24k, 1 kHz") << 24000 << 3 << 1000.0 << 20.0 << 20.0 << 40.0;
        QTest::newRow("32k, 1 kHz") << 32000 << 4 << 1000.0 << 28.0 << 28.0 << 60.0;
        QTest::newRow("32k, 300 Hz") << 32000 << 4 << 300.0 << 28.0 << 25.0 << 25.0;
        QTest::newRow("40k, 1 kHz") << 40000 << 5 << 1000.0 << 35.0 << 0.0 << 0.0;
    }
    void roundTrip() {
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(double, frequency);
        QFETCH(double, minimumSnr);
        QFETCH(double, ffmpegSnr);
        QFETCH(double, agreement);
        const std::vector<int16_t> input = tone(kSampleRate, frequency, 8000);
        const std::vector<uint8_t> bytes = encode(rate, input);
        QCOMPARE(int(bytes.size()), kSampleRate * bits / 8);
        const std::vector<int16_t> ours = decode(rate, bytes);
        QCOMPARE(int(ours.size()), kSampleRate);
        const std::vector<int16_t> theirs = decodeWithFFmpeg(bits, bytes);
        QCOMPARE(int(theirs.size()), kSampleRate);
        const int skip = 400;  // 50 ms for the step size to settle
        const double ownSnr = snr(input, ours, skip);
        qInfo("SNR %.1f dB (FFmpeg's decoder %.1f dB, agreement %.1f dB)", ownSnr, snr(input, theirs, skip),
              snr(theirs, ours, skip));
        QVERIFY2(ownSnr >= minimumSnr, qPrintable(QString::number(ownSnr)));
        QVERIFY(snr(input, theirs, skip) >= ffmpegSnr);
        QVERIFY(snr(theirs, ours, skip) >= agreement);
    }

    // The zero predictor's coefficients leak by 2^-9 at 40 kbit/s and by 2^-8 at the other rates. From a
    // state whose b coefficients are 4096 and whose predictors estimate 0, a silent sample leaks them (by
    // 16 or 8) and, at 16 kbit/s, where no code means "no difference", also steps them up by 128.
    void zeroPredictorLeak_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("expected");
        QTest::newRow("16k") << 16000 << 4096 - 16 + 128;
        QTest::newRow("24k") << 24000 << 4096 - 16;
        QTest::newRow("32k") << 32000 << 4096 - 16;
        QTest::newRow("40k") << 40000 << 4096 - 8;
    }
    void zeroPredictorLeak() {
        QFETCH(int, rate);
        QFETCH(int, expected);
        G726State state;
        QVERIFY(g726Init(&state, rate));
        for (int16_t& b : state.b) {
            b = 4096;
        }
        const int16_t silence = 0;
        uint8_t out[2];
        g726Encode(&state, out, &silence, 1);
        for (int16_t b : state.b) {
            QCOMPARE(int(b), expected);
        }
    }

    void decodeKeepsIncompleteCode() {
        const std::vector<uint8_t> bytes = encode(40000, tone(8, 1000, 8000));
        QCOMPARE(bytes.size(), size_t(5));
        const std::vector<int16_t> whole = decode(40000, bytes);
        G726State state;
        QVERIFY(g726Init(&state, 40000));
        std::vector<int16_t> split(16);
        int written = g726Decode(&state, split.data(), bytes.data(), 1);
        QCOMPARE(written, 1);
        QCOMPARE(state.bitCount, 3);
        written += g726Decode(&state, split.data() + written, bytes.data() + 1, 4);
        split.resize(static_cast<size_t>(written));
        QCOMPARE(split, whole);
    }

    void nothingForBadArguments() {
        G726State state;
        QVERIFY(g726Init(&state, 16000));
        uint8_t out[4];
        int16_t samples[4] = {};
        QCOMPARE(g726Encode(&state, out, samples, 0), 0);
        QCOMPARE(g726Encode(&state, nullptr, samples, 4), 0);
        QCOMPARE(g726Decode(&state, samples, out, 0), 0);
        G726State unset;
        QCOMPARE(g726Encode(&unset, out, samples, 4), 0);
    }
};

QTEST_GUILESS_MAIN(TestG726)
#include "tst_g726.moc"
