#include "avi.h"

#include "wav.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace mkcd {

namespace {

void check(int result, const char* what) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string("movie: ") + what + ": " + text);
    }
}

struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct OutputCloser {
    void operator()(AVFormatContext* f) const {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;

struct Track {
    Codec codec;
    AVStream* stream = nullptr;
};

void drain(AVFormatContext* out, Track& track, AVPacket* packet) {
    for (;;) {
        const int r = avcodec_receive_packet(track.codec.get(), packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
        check(r, "encode");
        av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        check(av_interleaved_write_frame(out, packet), "write");
    }
}

} // namespace

void writeAvi(const std::filesystem::path& path, const MoviePlan& plan) {
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* raw = nullptr;
    check(avformat_alloc_output_context2(&raw, nullptr, "avi", path.c_str()), "container");
    std::unique_ptr<AVFormatContext, OutputCloser> out(raw);
    out->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* cinepak = avcodec_find_encoder(AV_CODEC_ID_CINEPAK);
    const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!cinepak || !pcm) throw std::runtime_error("movie: Cinepak or PCM encoder missing");

    Track video{Codec(avcodec_alloc_context3(cinepak)), avformat_new_stream(out.get(), nullptr)};
    AVCodecContext* vc = video.codec.get();
    vc->width = plan.width;
    vc->height = plan.height;
    vc->pix_fmt = AV_PIX_FMT_RGB24;
    vc->time_base = AVRational{1, plan.fps};
    vc->framerate = AVRational{plan.fps, 1};
    vc->keyint_min = plan.keyInterval;
    vc->gop_size = plan.keyInterval;
    vc->flags |= AV_CODEC_FLAG_BITEXACT;
    // A single strip per frame keeps the encoder quick and the file playable by old decoders.
    av_opt_set_int(vc->priv_data, "max_strips", 1, 0);
    av_opt_set_int(vc->priv_data, "max_extra_cb_iterations", 0, 0);
    check(avcodec_open2(vc, cinepak, nullptr), "open Cinepak");
    check(avcodec_parameters_from_context(video.stream->codecpar, vc), "video parameters");
    video.stream->time_base = vc->time_base;

    Track audio{Codec(avcodec_alloc_context3(pcm)), avformat_new_stream(out.get(), nullptr)};
    AVCodecContext* ac = audio.codec.get();
    ac->sample_fmt = AV_SAMPLE_FMT_S16;
    ac->sample_rate = kSampleRate;
    av_channel_layout_default(&ac->ch_layout, 1);
    ac->time_base = AVRational{1, kSampleRate};
    ac->flags |= AV_CODEC_FLAG_BITEXACT;
    check(avcodec_open2(ac, pcm, nullptr), "open PCM");
    check(avcodec_parameters_from_context(audio.stream->codecpar, ac), "audio parameters");
    audio.stream->time_base = ac->time_base;

    check(avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
    check(avformat_write_header(out.get(), nullptr), "header");

    Packet packet(av_packet_alloc());
    Frame picture(av_frame_alloc());
    picture->format = AV_PIX_FMT_RGB24;
    picture->width = plan.width;
    picture->height = plan.height;
    check(av_frame_get_buffer(picture.get(), 0), "frame buffer");

    // Sound goes in chunks of one video frame's length, interleaved with the pictures.
    const int chunk = kSampleRate / plan.fps;
    std::size_t soundAt = 0;
    auto sendSound = [&](std::size_t until) {
        while (soundAt < std::min(until, plan.sound.size())) {
            const int n =
                static_cast<int>(std::min<std::size_t>(chunk, plan.sound.size() - soundAt));
            Frame samples(av_frame_alloc());
            samples->format = AV_SAMPLE_FMT_S16;
            samples->sample_rate = kSampleRate;
            check(av_channel_layout_copy(&samples->ch_layout, &ac->ch_layout), "layout");
            samples->nb_samples = n;
            check(av_frame_get_buffer(samples.get(), 0), "sound buffer");
            std::memcpy(samples->data[0], plan.sound.data() + soundAt,
                        static_cast<std::size_t>(n) * 2);
            samples->pts = static_cast<std::int64_t>(soundAt);
            check(avcodec_send_frame(ac, samples.get()), "send sound");
            drain(out.get(), audio, packet.get());
            soundAt += static_cast<std::size_t>(n);
        }
    };

    for (int i = 0; i < plan.frames; ++i) {
        sendSound(static_cast<std::size_t>(i + 1) * chunk);
        const QImage img = plan.picture(i).convertToFormat(QImage::Format_RGB888);
        if (img.width() != plan.width || img.height() != plan.height)
            throw std::runtime_error("movie: picture of the wrong size");
        check(av_frame_make_writable(picture.get()), "frame writable");
        for (int y = 0; y < plan.height; ++y)
            std::memcpy(picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0],
                        img.constScanLine(y), static_cast<std::size_t>(plan.width) * 3);
        picture->pts = i;
        check(avcodec_send_frame(vc, picture.get()), "send picture");
        drain(out.get(), video, packet.get());
    }
    sendSound(plan.sound.size());
    check(avcodec_send_frame(vc, nullptr), "flush video");
    drain(out.get(), video, packet.get());
    check(avcodec_send_frame(ac, nullptr), "flush sound");
    drain(out.get(), audio, packet.get());
    check(av_write_trailer(out.get()), "trailer");
}

} // namespace mkcd
