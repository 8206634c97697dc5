/*
 * Writes a synthetic test movie through libavformat and libavcodec. Write checks the spec, creates
 * the MPEG program-stream or ASF muxer, and opens a video encoder and, if asked, an audio encoder;
 * only then does it open the file and write the header. It then feeds whichever stream's next
 * frame comes earlier in time, either a picture coloured by FrameColour or a frame of the ToneHz
 * sine, through Send. Last, it flushes both encoders and writes the trailer. CEncoder and CMuxer
 * release their libav objects on every return, the early failures included.
 */
#include "tools/datagen/movie_writer.h"

#include <cmath>
#include <memory>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

namespace {

// Picture colours in order; FrameColour steps through them every kFramesPerColour frames and wraps
// around.
constexpr std::uint32_t kColours[CMovieWriter::kColourCount] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                                                 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x000000};
constexpr int kTones[4] = {440, 660, 880, 330};
constexpr int kAudioRate = 44100;

struct CEncoder {
    AVCodecContext* ctx = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    std::int64_t next = 0;  // pts of the next frame in ctx->time_base
    // Streams are not freed here; avformat_free_context in CMuxer releases them along with the
    // muxer.
    ~CEncoder() {
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }
};

struct CMuxer {
    AVFormatContext* oc = nullptr;
    bool opened = false;
    ~CMuxer() {
        // pb exists only after avio_open has succeeded, and that is the point where opened is set.
        if (opened) avio_closep(&oc->pb);
        avformat_free_context(oc);
    }
};

bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Passes one frame, or null to flush, and drains every packet the encoder has ready. Each packet's
// times are rescaled from the encoder's time base to the stream's, which the muxer may have
// changed when it wrote the header. A failed write marks the result false, but draining goes on.
bool Send(AVFormatContext* oc, CEncoder& e, AVFrame* frame) {
    if (avcodec_send_frame(e.ctx, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    if (!packet) return false;
    bool ok = true;
    while (avcodec_receive_packet(e.ctx, packet) >= 0) {
        av_packet_rescale_ts(packet, e.ctx->time_base, e.stream->time_base);
        packet->stream_index = e.stream->index;
        if (av_interleaved_write_frame(oc, packet) < 0) ok = false;
    }
    av_packet_free(&packet);
    return ok;
}

void FillColour(AVFrame* f, std::uint32_t rgb) {
    const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Limited-range BT.601 conversion: white gives Y 235 with U and V at 128, and black gives Y
    // 16.
    const auto y = static_cast<std::uint8_t>(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
    const auto u = static_cast<std::uint8_t>(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
    const auto v = static_cast<std::uint8_t>(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255));
    const std::uint8_t values[3] = {y, u, v};
    for (int p = 0; p < 3; ++p) {
        // The two chroma planes are half size, rounded up, so a width of 65 gives 33 samples; rows
        // step by linesize, which may exceed the width.
        int h = p == 0 ? f->height : (f->height + 1) / 2;
        int w = p == 0 ? f->width : (f->width + 1) / 2;
        for (int row = 0; row < h; ++row) std::fill_n(f->data[p] + row * f->linesize[p], w, values[p]);
    }
}

}  // namespace

// Frame 47 gives 47 / 15 = 3, colour 0xFFFFFF; frame 130 gives 8 % 8 = 0, red again.
std::uint32_t CMovieWriter::FrameColour(int frame) { return kColours[(frame / kFramesPerColour) % kColourCount]; }

// Second 5 gives 5 % 4 = 1, so 660 Hz.
int CMovieWriter::ToneHz(int second) { return kTones[second % 4]; }

bool CMovieWriter::Write(const std::string& hostPath, const CMovieSpec& spec, std::string* error) {
    // Sides must be 16 to 4096, with at least one frame and a rate of at least one frame per
    // second.
    if (spec.width < 16 || spec.height < 16 || spec.width > 4096 || spec.height > 4096 || spec.fps < 1 ||
        spec.frames < 1)
        return Fail(error, "bad movie size, rate or length");
    const bool mpeg = spec.container == EMovieContainer::Mpeg1;
    // Sets libav's process-wide log level, so only errors are printed.
    av_log_set_level(AV_LOG_ERROR);
    CMuxer mux;
    if (avformat_alloc_output_context2(&mux.oc, nullptr, mpeg ? "mpeg" : "asf", hostPath.c_str()) < 0 || !mux.oc)
        return Fail(error, "no muxer");

    CEncoder video;
    const AVCodec* vcodec = avcodec_find_encoder(mpeg ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_WMV2);
    if (!vcodec) return Fail(error, "no video encoder");
    video.ctx = avcodec_alloc_context3(vcodec);
    video.stream = avformat_new_stream(mux.oc, nullptr);
    if (!video.ctx || !video.stream) return Fail(error, "out of memory");
    video.ctx->width = spec.width;
    video.ctx->height = spec.height;
    video.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    video.ctx->time_base = AVRational{1, spec.fps};
    video.ctx->framerate = AVRational{spec.fps, 1};
    // At 30 fps with no keyInterval this gives a key picture every 15 frames; at 1 fps, fps / 2 is
    // 0, so 1 is used.
    video.ctx->gop_size = spec.keyInterval > 0 ? spec.keyInterval : spec.fps / 2 > 0 ? spec.fps / 2 : 1;
    video.ctx->max_b_frames = 0;
    // A 64 x 48 movie at 30 fps gets 64 * 48 * 30 / 4 + 200000 = 223040 bits per second.
    video.ctx->bit_rate = static_cast<std::int64_t>(spec.width) * spec.height * spec.fps / 4 + 200000;
    video.ctx->qmin = 2;
    video.ctx->qmax = 6;
    // Formats that keep codec headers in the container need them out of band, and the flag must be
    // set before avcodec_open2.
    if (mux.oc->oformat->flags & AVFMT_GLOBALHEADER) video.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (spec.keyInterval > 0) av_dict_set(&options, "sc_threshold", "1000000000", 0);  // no key picture at a cut
    const int opened = avcodec_open2(video.ctx, vcodec, &options);
    av_dict_free(&options);
    if (opened < 0) return Fail(error, "video encoder refused the settings");
    // Copied after opening so that the stream gets the encoder's final parameters, extradata
    // included.
    avcodec_parameters_from_context(video.stream->codecpar, video.ctx);
    video.stream->time_base = video.ctx->time_base;
    video.frame = av_frame_alloc();
    video.frame->format = video.ctx->pix_fmt;
    video.frame->width = spec.width;
    video.frame->height = spec.height;
    if (av_frame_get_buffer(video.frame, 0) < 0) return Fail(error, "out of memory");

    CEncoder audio;
    if (spec.audio) {
        const AVCodec* acodec = avcodec_find_encoder(mpeg ? AV_CODEC_ID_MP2 : AV_CODEC_ID_WMAV2);
        if (!acodec) return Fail(error, "no audio encoder");
        audio.ctx = avcodec_alloc_context3(acodec);
        audio.stream = avformat_new_stream(mux.oc, nullptr);
        if (!audio.ctx || !audio.stream) return Fail(error, "out of memory");
        // MP2 takes interleaved 16-bit samples and WMAv2 takes planar floats; the fill loop below
        // writes whichever format was chosen here.
        audio.ctx->sample_fmt = mpeg ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
        audio.ctx->sample_rate = kAudioRate;
        av_channel_layout_default(&audio.ctx->ch_layout, 2);
        audio.ctx->bit_rate = mpeg ? 192000 : 128000;
        audio.ctx->time_base = AVRational{1, kAudioRate};
        if (mux.oc->oformat->flags & AVFMT_GLOBALHEADER) audio.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(audio.ctx, acodec, nullptr) < 0) return Fail(error, "audio encoder refused the settings");
        avcodec_parameters_from_context(audio.stream->codecpar, audio.ctx);
        audio.stream->time_base = audio.ctx->time_base;
        audio.frame = av_frame_alloc();
        audio.frame->format = audio.ctx->sample_fmt;
        // Every frame carries the encoder's fixed frame size, or 1024 where the encoder reports
        // none.
        audio.frame->nb_samples = audio.ctx->frame_size > 0 ? audio.ctx->frame_size : 1024;
        av_channel_layout_copy(&audio.frame->ch_layout, &audio.ctx->ch_layout);
        audio.frame->sample_rate = kAudioRate;
        if (av_frame_get_buffer(audio.frame, 0) < 0) return Fail(error, "out of memory");
    }

    // The file is opened only after both encoders have accepted their settings, so a refused
    // setting leaves no file behind.
    if (avio_open(&mux.oc->pb, hostPath.c_str(), AVIO_FLAG_WRITE) < 0) return Fail(error, "cannot write " + hostPath);
    mux.opened = true;
    if (spec.packetBytes > 0) mux.oc->packet_size = static_cast<unsigned>(spec.packetBytes);
    if (avformat_write_header(mux.oc, nullptr) < 0) return Fail(error, "cannot write the header");

    // 60 frames at 30 fps give 60 * 44100 / 30 = 88200 samples, which is two seconds.
    const std::int64_t totalSamples = static_cast<std::int64_t>(spec.frames) * kAudioRate / spec.fps;
    bool ok = true;
    for (;;) {
        const bool videoLeft = video.next < spec.frames;
        const bool audioLeft = spec.audio && audio.next < totalSamples;
        if (!videoLeft && !audioLeft) break;
        // Interleaves by time. With video next at 1/30 s and audio next at 1152/44100 s (about
        // 0.026 s), audio goes first; on a tie, video goes first.
        const bool takeVideo =
            videoLeft && (!audioLeft || av_compare_ts(video.next, video.ctx->time_base, audio.next, audio.ctx->time_base) <= 0);
        if (takeVideo) {
            // The encoder may still hold a reference to the previous frame's buffer; if so, making
            // it writable gives a fresh one.
            if (av_frame_make_writable(video.frame) < 0) return Fail(error, "out of memory");
            FillColour(video.frame, FrameColour(static_cast<int>(video.next)));
            video.frame->pts = video.next++;
            ok = Send(mux.oc, video, video.frame) && ok;
        } else {
            if (av_frame_make_writable(audio.frame) < 0) return Fail(error, "out of memory");
            // Only whole frames are written, so the audio may run up to one frame past
            // totalSamples.
            const int n = audio.frame->nb_samples;
            for (int i = 0; i < n; ++i) {
                const std::int64_t s = audio.next + i;
                const double t = static_cast<double>(s) / kAudioRate;
                // The tone follows the sample's absolute second, so it changes exactly on second
                // boundaries; the amplitude is 0.3.
                const double value = 0.3 * std::sin(2 * std::numbers::pi * ToneHz(static_cast<int>(s / kAudioRate)) * t);
                if (audio.ctx->sample_fmt == AV_SAMPLE_FMT_S16) {
                    auto* p = reinterpret_cast<std::int16_t*>(audio.frame->data[0]);
                    // Interleaved stereo, with the same sample in both channels.
                    p[2 * i] = p[2 * i + 1] = static_cast<std::int16_t>(std::lround(value * 32767));
                } else {
                    reinterpret_cast<float*>(audio.frame->data[0])[i] = static_cast<float>(value);
                    reinterpret_cast<float*>(audio.frame->data[1])[i] = static_cast<float>(value);
                }
            }
            audio.frame->pts = audio.next;
            audio.next += n;
            ok = Send(mux.oc, audio, audio.frame) && ok;
        }
    }
    // Null frames drain whatever the encoders still hold before the trailer is written.
    ok = Send(mux.oc, video, nullptr) && ok;
    if (spec.audio) ok = Send(mux.oc, audio, nullptr) && ok;
    if (av_write_trailer(mux.oc) < 0) ok = false;
    return ok ? true : Fail(error, "encoding failed");
}
