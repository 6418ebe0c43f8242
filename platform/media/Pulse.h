#pragma once
// libpulse, opened at run time: it brings the client's configuration, D-Bus and systemd's
// library with it, and a program's first frame should not wait for them.
#include <pulse/pulseaudio.h>

struct PulseApi {
    // The main loop on a thread of its own.
    decltype(&pa_threaded_mainloop_new) threaded_mainloop_new;
    decltype(&pa_threaded_mainloop_start) threaded_mainloop_start;
    decltype(&pa_threaded_mainloop_stop) threaded_mainloop_stop;
    decltype(&pa_threaded_mainloop_free) threaded_mainloop_free;
    decltype(&pa_threaded_mainloop_lock) threaded_mainloop_lock;
    decltype(&pa_threaded_mainloop_unlock) threaded_mainloop_unlock;
    decltype(&pa_threaded_mainloop_wait) threaded_mainloop_wait;
    decltype(&pa_threaded_mainloop_signal) threaded_mainloop_signal;
    decltype(&pa_threaded_mainloop_get_api) threaded_mainloop_get_api;
    decltype(&pa_mainloop_api_once) mainloop_api_once;
    // The connection to the server.
    decltype(&pa_context_new) context_new;
    decltype(&pa_context_set_state_callback) context_set_state_callback;
    decltype(&pa_context_connect) context_connect;
    decltype(&pa_context_get_state) context_get_state;
    decltype(&pa_context_disconnect) context_disconnect;
    decltype(&pa_context_unref) context_unref;
    // The stream that plays.
    decltype(&pa_stream_new) stream_new;
    decltype(&pa_stream_set_state_callback) stream_set_state_callback;
    decltype(&pa_stream_set_write_callback) stream_set_write_callback;
    decltype(&pa_stream_connect_playback) stream_connect_playback;
    decltype(&pa_stream_get_state) stream_get_state;
    decltype(&pa_stream_writable_size) stream_writable_size;
    decltype(&pa_stream_write) stream_write;
    decltype(&pa_stream_drain) stream_drain;
    decltype(&pa_stream_flush) stream_flush;
    decltype(&pa_stream_cork) stream_cork;
    decltype(&pa_stream_disconnect) stream_disconnect;
    decltype(&pa_stream_unref) stream_unref;
    decltype(&pa_operation_cancel) operation_cancel;
    decltype(&pa_operation_unref) operation_unref;
    // Sample formats.
    decltype(&pa_sample_spec_equal) sample_spec_equal;
    decltype(&pa_channel_map_init_auto) channel_map_init_auto;
    decltype(&pa_usec_to_bytes) usec_to_bytes;
    decltype(&pa_frame_size) frame_size;
};

// The library's entry points, or null when it cannot be loaded (then every sound is
// silence). The first caller loads it; another that calls meanwhile waits for that load.
const PulseApi* Pulse();
