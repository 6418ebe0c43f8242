#pragma once
// libmpv, opened on first use: it brings most of a media framework with it, and a program
// that has not yet played a sound or a movie should not pay for loading that at start.
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

struct MpvApi {
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_set_option_string) set_option_string;
    decltype(&mpv_command) command;
    decltype(&mpv_command_ret) command_ret;
    decltype(&mpv_wait_event) wait_event;
    decltype(&mpv_free_node_contents) free_node_contents;
    decltype(&mpv_terminate_destroy) terminate_destroy;
    decltype(&mpv_get_property) get_property;
    decltype(&mpv_set_property_string) set_property_string;
    decltype(&mpv_observe_property) observe_property;
    decltype(&mpv_wakeup) wakeup;
    decltype(&mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&mpv_free) free;
    decltype(&mpv_error_string) error_string;
    // Movies read through the program's own reader of a drive's file.
    decltype(&mpv_stream_cb_add_ro) stream_cb_add_ro;
    // Drawing the pictures of a movie into memory.
    decltype(&mpv_render_context_create) render_context_create;
    decltype(&mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&mpv_render_context_update) render_context_update;
    decltype(&mpv_render_context_render) render_context_render;
    decltype(&mpv_render_context_free) render_context_free;
};

// The library's entry points, or null when it cannot be loaded (then there are no movies).
const MpvApi* Mpv();
