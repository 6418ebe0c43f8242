#include "MoviePlayer.h"

#include "DriveFile.h"
#include "Mpv.h"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Lines and pictures start on 64-byte boundaries, where libmpv's converters go fastest.
constexpr std::size_t kAlign = 64;

// The properties the player watches, by the number libmpv hands back with each change.
enum Watched : std::uint64_t { kPause = 1, kTimePos, kDuration, kEofReached };

// The protocol under which libmpv reads a movie through the player: "kyreldrive://7/A.AVI"
// is the seventh movie opened, whose file is named A.AVI.
constexpr const char* kDriveProtocol = "kyreldrive";

// One opening of a movie's file by libmpv, with its own position.
struct DriveStream {
    std::shared_ptr<IDriveFile> file;
    std::uint64_t at = 0;

    static std::int64_t Read(void* cookie, char* buffer, std::uint64_t n) {
        auto& s = *static_cast<DriveStream*>(cookie);
        const long long got = s.file->Read(s.at, buffer, static_cast<std::size_t>(n));
        if (got < 0) return -1;
        s.at += static_cast<std::uint64_t>(got);
        return got;
    }
    static std::int64_t Seek(void* cookie, std::int64_t offset) {
        auto& s = *static_cast<DriveStream*>(cookie);
        if (offset < 0) return MPV_ERROR_GENERIC;
        s.at = static_cast<std::uint64_t>(offset);
        return offset;
    }
    static std::int64_t Size(void* cookie) {
        return static_cast<std::int64_t>(static_cast<DriveStream*>(cookie)->file->Size());
    }
    static void Close(void* cookie) { delete static_cast<DriveStream*>(cookie); }
};

} // namespace

MovieFrame::MovieFrame(int w, int h)
    : width(w), height(h), stride((std::size_t(w) * 4 + kAlign - 1) / kAlign * kAlign) {
    pixels = new (std::align_val_t(kAlign)) std::uint8_t[stride * std::size_t(h)]();
}

MovieFrame::~MovieFrame() {
    ::operator delete[](pixels, std::align_val_t(kAlign));
}

std::uint32_t MovieFrame::Pixel(int x, int y) const {
    std::uint32_t v;
    std::memcpy(&v, pixels + std::size_t(y) * stride + std::size_t(x) * 4, 4);
    return v & 0xFFFFFFu;
}

struct MoviePlayer::Impl {
    const MpvApi* api = nullptr;
    mpv_handle* mpv = nullptr;
    mpv_render_context* render = nullptr;
    Callbacks callbacks;

    std::thread events, drawer;
    std::atomic<bool> quit{false};

    // What wakes the drawing thread: libmpv has news for the renderer, or the picture's
    // size has become known and the current picture should be drawn again at it.
    std::mutex wakeMutex;
    MoviePlayer::Largest largest;
    std::condition_variable wake;
    bool updated = false, redraw = false;

    // Shared between the threads; everything below.
    mutable std::mutex mutex;
    // The playlist entry the latest Open asked for, and the one libmpv started last.
    std::int64_t wanted = -1, started = -1;
    bool reported = false;
    int width = 0, height = 0;
    // Counts Opens: a picture drawn for an earlier one is not published after a close.
    std::uint64_t generation = 0;
    // The file of the movie opened last, which libmpv reads as movie number `generation`.
    std::shared_ptr<IDriveFile> movie;
    Status status;
    std::shared_ptr<MovieFrame> latest, spare;

    void Option(const char* name, const char* value) {
        // An option this build of libmpv lacks changes nothing that matters here.
        api->set_option_string(mpv, name, value);
    }

    void Command(std::initializer_list<const char*> args) {
        std::vector<const char*> argv(args);
        argv.push_back(nullptr);
        api->command(mpv, argv.data());
    }

    // Under mutex: whether the size of the movie asked for is now known and not yet told.
    bool ShouldReport() {
        if (reported || wanted < 0 || started != wanted || width <= 0 || height <= 0) return false;
        reported = true;
        status.loaded = true;
        return true;
    }

    // libmpv has news for the renderer, or (again) the picture should be drawn anew.
    void Wake(bool again) {
        {
            std::lock_guard<std::mutex> lock(wakeMutex);
            (again ? redraw : updated) = true;
        }
        wake.notify_one();
    }

    // libmpv opens "kyreldrive://N/NAME": the movie opened as number N, if it is the latest.
    static int OpenStream(void* impl, char* uri, mpv_stream_cb_info* info);

    void RunEvents();
    void RunDrawer();
    void Draw(bool newFrame);
    std::shared_ptr<MovieFrame> Buffer(int w, int h);
};

int MoviePlayer::Impl::OpenStream(void* impl, char* uri, mpv_stream_cb_info* info) {
    Impl& p = *static_cast<Impl*>(impl);
    const char* number = uri + std::strlen(kDriveProtocol) + 3; // after "://"
    char* end = nullptr;
    const unsigned long long n = std::strtoull(number, &end, 10);
    std::shared_ptr<IDriveFile> file;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (end != number && n == p.generation) file = p.movie;
    }
    if (!file) return MPV_ERROR_LOADING_FAILED;
    info->cookie = new DriveStream{std::move(file)};
    info->read_fn = DriveStream::Read;
    info->seek_fn = DriveStream::Seek;
    info->size_fn = DriveStream::Size;
    info->close_fn = DriveStream::Close;
    return 0;
}

void MoviePlayer::Impl::RunEvents() {
    while (!quit) {
        mpv_event* e = api->wait_event(mpv, -1);
        if (quit || e->event_id == MPV_EVENT_SHUTDOWN) break;
        bool changed = false;
        std::optional<std::pair<int, int>> opened;
        switch (e->event_id) {
        case MPV_EVENT_START_FILE: {
            auto* start = static_cast<mpv_event_start_file*>(e->data);
            std::lock_guard<std::mutex> lock(mutex);
            started = start->playlist_entry_id;
            width = height = 0;
            reported = false;
            status.loaded = status.ended = false;
            status.position = status.duration = 0;
            changed = true;
            break;
        }
        case MPV_EVENT_VIDEO_RECONFIG: {
            std::int64_t w = 0, h = 0;
            if (api->get_property(mpv, "dwidth", MPV_FORMAT_INT64, &w) < 0 ||
                api->get_property(mpv, "dheight", MPV_FORMAT_INT64, &h) < 0 || w <= 0 || h <= 0)
                break;
            // Pictures larger than the screen (a frame or an aspect made absurd) are never
            // drawn: the movie stops as one that cannot be shown.
            if (w > largest.width || h > largest.height) {
                bool current;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    current = started == wanted;
                }
                if (current) Command({"stop"});
                break;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                width = int(w);
                height = int(h);
                if (ShouldReport()) opened = {width, height};
            }
            Wake(true);
            break;
        }
        case MPV_EVENT_END_FILE: {
            auto* end = static_cast<mpv_event_end_file*>(e->data);
            std::lock_guard<std::mutex> lock(mutex);
            if (end->playlist_entry_id == started) {
                status.loaded = false;
                width = height = 0;
            }
            changed = true;
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            auto* p = static_cast<mpv_event_property*>(e->data);
            std::lock_guard<std::mutex> lock(mutex);
            const bool has = p->format != MPV_FORMAT_NONE && p->data;
            switch (e->reply_userdata) {
            case kPause:
                status.paused = !has || *static_cast<int*>(p->data) != 0;
                break;
            case kTimePos:
                status.position = has ? *static_cast<double*>(p->data) : 0;
                break;
            case kDuration:
                status.duration = has ? *static_cast<double*>(p->data) : 0;
                break;
            case kEofReached:
                status.ended = has && *static_cast<int*>(p->data) != 0;
                break;
            }
            changed = true;
            break;
        }
        default:
            break;
        }
        if (opened && callbacks.opened) callbacks.opened(opened->first, opened->second);
        if ((changed || opened) && callbacks.changed) callbacks.changed();
    }
}

std::shared_ptr<MovieFrame> MoviePlayer::Impl::Buffer(int w, int h) {
    std::lock_guard<std::mutex> lock(mutex);
    // The spare is free once no reader holds it any longer.
    if (spare && spare.use_count() == 1 && spare->width == w && spare->height == h)
        return std::move(spare);
    return std::make_shared<MovieFrame>(w, h);
}

void MoviePlayer::Impl::Draw(bool newFrame) {
    int w, h;
    std::uint64_t drawnFor;
    {
        std::lock_guard<std::mutex> lock(mutex);
        w = width;
        h = height;
        drawnFor = generation;
    }
    if (w <= 0 || h <= 0) {
        // The size is not known yet: the picture is taken all the same, or libmpv would wait
        // for it; it is drawn again once the size comes.
        if (!newFrame) return;
        w = h = 16;
    }
    std::shared_ptr<MovieFrame> frame;
    try {
        frame = Buffer(w, h);
    } catch (const std::bad_alloc&) {
        // No memory for this picture now: the movie shows the last one, and goes on.
        return;
    }
    int size[2] = {w, h};
    char format[] = "bgr0";
    std::size_t stride = frame->stride;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame->pixels},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (api->render_context_render(render, params) < 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (drawnFor != generation || w != width || h != height) {
            spare = std::move(frame);
            return;
        }
        spare = std::move(latest);
        latest = std::move(frame);
    }
    if (callbacks.frame) callbacks.frame();
}

void MoviePlayer::Impl::RunDrawer() {
    for (;;) {
        bool again;
        {
            std::unique_lock<std::mutex> lock(wakeMutex);
            wake.wait(lock, [&] { return quit || updated || redraw; });
            if (quit) return;
            updated = false;
            again = redraw;
            redraw = false;
        }
        const bool newFrame = api->render_context_update(render) & MPV_RENDER_UPDATE_FRAME;
        if (newFrame || again) Draw(newFrame);
    }
}

MoviePlayer::MoviePlayer(Callbacks callbacks, Largest largest) : impl_(std::make_unique<Impl>()) {
    Impl& p = *impl_;
    p.callbacks = std::move(callbacks);
    p.largest = largest;
    p.api = Mpv();
    if (!p.api) throw std::runtime_error("libmpv cannot be loaded");
    p.mpv = p.api->create();
    if (!p.mpv) throw std::runtime_error("libmpv cannot start a player");

    // Quiet and alone: no terminal, no configuration or scripts of the user's, no keys or
    // on-screen controls of libmpv's own; the pictures come to us. Nor libmpv's built-in
    // scripts: each runs on a thread of its own, and the overlays of the statistics and the
    // console make the subtitle renderer read the desktop's font configuration there, while
    // the player is idle under the menu and the browser's engine loads.
    p.Option("terminal", "no");
    p.Option("msg-level", "all=no");
    p.Option("config", "no");
    p.Option("load-scripts", "no");
    p.Option("ytdl", "no");
    p.Option("load-stats-overlay", "no");
    p.Option("load-osd-console", "no");
    p.Option("load-auto-profiles", "no");
    p.Option("input-default-bindings", "no");
    p.Option("input-vo-keyboard", "no");
    p.Option("osc", "no");
    p.Option("osd-level", "0");
    p.Option("sub-auto", "no");
    p.Option("audio-display", "no");
    p.Option("hwdec", "no");
    // A movie is a file of the CD and nothing else: a "movie" that is a playlist, or that
    // names other files or addresses, opens none of them.
    p.Option("access-references", "no");
    p.Option("load-unsafe-playlists", "no");
    p.Option("demuxer-lavf-o", "protocol_whitelist=file");
    p.Option("stream-lavf-o", "protocol_whitelist=file");
    // The decoder refuses pictures larger than the screen before it makes room for them.
    const std::string pixels =
        "max_pixels=" + std::to_string(std::int64_t(largest.width) * largest.height);
    p.Option("vd-lavc-o", pixels.c_str());
    p.Option("vo", "libmpv");
    p.Option("idle", "yes");
    // At its end a movie holds its last picture, paused, as a player on a page should.
    p.Option("keep-open", "yes");
    const char* ao = std::getenv("KYREL_AO");
    p.Option("ao", ao && std::strcmp(ao, "null") == 0 ? "null" : "pulse,null");
    p.Option("audio-client-name", "kyrel");

    mpv_render_context* render = nullptr;
    char software[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, software},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (p.api->initialize(p.mpv) < 0 || p.api->render_context_create(&render, p.mpv, params) < 0) {
        p.api->terminate_destroy(p.mpv);
        throw std::runtime_error("libmpv cannot start a player");
    }
    p.render = render;
    p.api->stream_cb_add_ro(p.mpv, kDriveProtocol, &p, Impl::OpenStream);
    p.api->render_context_set_update_callback(
        render, [](void* impl) { static_cast<Impl*>(impl)->Wake(false); }, &p);
    p.api->observe_property(p.mpv, kPause, "pause", MPV_FORMAT_FLAG);
    p.api->observe_property(p.mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    p.api->observe_property(p.mpv, kDuration, "duration", MPV_FORMAT_DOUBLE);
    p.api->observe_property(p.mpv, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    p.events = std::thread([&p] { p.RunEvents(); });
    p.drawer = std::thread([&p] { p.RunDrawer(); });
}

MoviePlayer::~MoviePlayer() {
    Impl& p = *impl_;
    {
        std::lock_guard<std::mutex> lock(p.wakeMutex);
        p.quit = true;
    }
    p.wake.notify_one();
    p.drawer.join();
    // The renderer goes before the player, as libmpv requires; the video stops with it.
    p.api->render_context_free(p.render);
    p.api->wakeup(p.mpv);
    p.events.join();
    p.api->terminate_destroy(p.mpv);
}

void MoviePlayer::Open(std::shared_ptr<IDriveFile> movie, const std::string& name) {
    Impl& p = *impl_;
    std::uint64_t number;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        number = ++p.generation;
        p.movie = movie;
        p.wanted = -1;
        p.latest.reset();
        p.status.loaded = p.status.ended = false;
    }
    if (!movie) {
        p.Command({"stop"});
        return;
    }
    p.api->set_property_string(p.mpv, "pause", "no");
    // Only a plain name goes into the address: what follows the number is a hint of the
    // file's kind, never a path.
    std::string plain;
    for (char c : name.substr(name.find_last_of("\\/") + 1))
        plain += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'
                     ? c
                     : '_';
    const std::string uri = std::string(kDriveProtocol) + "://" + std::to_string(number) + "/" +
                            (plain.empty() ? "movie" : plain);
    const char* argv[] = {"loadfile", uri.c_str(), "replace", nullptr};
    mpv_node result{};
    if (p.api->command_ret(p.mpv, argv, &result) < 0) return;
    std::int64_t entry = -1;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i)
            if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                result.u.list->values[i].format == MPV_FORMAT_INT64)
                entry = result.u.list->values[i].u.int64;
    }
    p.api->free_node_contents(&result);
    int w = 0, h = 0;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.wanted = entry;
        if (!p.ShouldReport()) return;
        w = p.width;
        h = p.height;
    }
    if (p.callbacks.opened) p.callbacks.opened(w, h);
}

void MoviePlayer::Play() {
    Impl& p = *impl_;
    // A movie held at its end plays again from the start.
    if (Property("eof-reached") == "yes") p.Command({"seek", "0", "absolute"});
    p.api->set_property_string(p.mpv, "pause", "no");
}

void MoviePlayer::Pause() {
    impl_->api->set_property_string(impl_->mpv, "pause", "yes");
}

void MoviePlayer::Stop() {
    Pause();
    impl_->Command({"seek", "0", "absolute"});
}

void MoviePlayer::Seek(double seconds) {
    const std::string to = std::to_string(seconds < 0 ? 0 : seconds);
    impl_->Command({"seek", to.c_str(), "absolute"});
}

MoviePlayer::Status MoviePlayer::State() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->status;
}

bool MoviePlayer::Paused() const {
    int paused = 1;
    impl_->api->get_property(impl_->mpv, "pause", MPV_FORMAT_FLAG, &paused);
    return paused != 0;
}

std::shared_ptr<const MovieFrame> MoviePlayer::Frame() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->latest;
}

std::optional<std::string> MoviePlayer::Property(const char* name) const {
    char* value = nullptr;
    if (impl_->api->get_property(impl_->mpv, name, MPV_FORMAT_STRING, &value) < 0 || !value)
        return std::nullopt;
    std::string s(value);
    impl_->api->free(value);
    return s;
}
