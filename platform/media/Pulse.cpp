/*
 * Fills the table of libpulse functions through which PulseSoundOutput makes its calls to the
 * sound server. PulseSoundOutput asks for it in Start, on the thread made for loading, and keeps
 * the pointer for its whole life. A null result leaves it without a main loop, so Started gives
 * false and Play returns false without touching the table.
 */
#include "Pulse.h"

#include "RuntimeLibrary.h"

// The table is static and the library handle is never closed, so the pointer and the functions in
// it stay valid until the program's statics go.
const PulseApi* Pulse() {
    // The versioned name comes first because it fixes the library's binary interface; the plain
    // name is a fallback.
    return LoadOnce<PulseApi>({"libpulse.so.0", "libpulse.so"}, [](void* lib, PulseApi& api) {
        // The chain stops at the first name that is not found. The fields after it then stay null,
        // but LoadOnce returns null instead of the table, so no caller sees it half filled.
        // Resolve casts to whatever type the field has, so the compiler does not notice a name
        // paired with the wrong field.
        return Resolve(lib, "pa_threaded_mainloop_new", api.threaded_mainloop_new) &&
               Resolve(lib, "pa_threaded_mainloop_start", api.threaded_mainloop_start) &&
               Resolve(lib, "pa_threaded_mainloop_stop", api.threaded_mainloop_stop) &&
               Resolve(lib, "pa_threaded_mainloop_free", api.threaded_mainloop_free) &&
               Resolve(lib, "pa_threaded_mainloop_lock", api.threaded_mainloop_lock) &&
               Resolve(lib, "pa_threaded_mainloop_unlock", api.threaded_mainloop_unlock) &&
               Resolve(lib, "pa_threaded_mainloop_wait", api.threaded_mainloop_wait) &&
               Resolve(lib, "pa_threaded_mainloop_signal", api.threaded_mainloop_signal) &&
               Resolve(lib, "pa_threaded_mainloop_get_api", api.threaded_mainloop_get_api) &&
               Resolve(lib, "pa_mainloop_api_once", api.mainloop_api_once) &&
               Resolve(lib, "pa_context_new", api.context_new) &&
               Resolve(lib, "pa_context_set_state_callback", api.context_set_state_callback) &&
               Resolve(lib, "pa_context_connect", api.context_connect) &&
               Resolve(lib, "pa_context_get_state", api.context_get_state) &&
               Resolve(lib, "pa_context_disconnect", api.context_disconnect) &&
               Resolve(lib, "pa_context_unref", api.context_unref) &&
               Resolve(lib, "pa_stream_new", api.stream_new) &&
               Resolve(lib, "pa_stream_set_state_callback", api.stream_set_state_callback) &&
               Resolve(lib, "pa_stream_set_write_callback", api.stream_set_write_callback) &&
               Resolve(lib, "pa_stream_connect_playback", api.stream_connect_playback) &&
               Resolve(lib, "pa_stream_get_state", api.stream_get_state) &&
               Resolve(lib, "pa_stream_writable_size", api.stream_writable_size) &&
               Resolve(lib, "pa_stream_write", api.stream_write) &&
               Resolve(lib, "pa_stream_drain", api.stream_drain) &&
               Resolve(lib, "pa_stream_flush", api.stream_flush) &&
               Resolve(lib, "pa_stream_cork", api.stream_cork) &&
               Resolve(lib, "pa_stream_disconnect", api.stream_disconnect) &&
               Resolve(lib, "pa_stream_unref", api.stream_unref) &&
               Resolve(lib, "pa_operation_cancel", api.operation_cancel) &&
               Resolve(lib, "pa_operation_unref", api.operation_unref) &&
               Resolve(lib, "pa_sample_spec_equal", api.sample_spec_equal) &&
               Resolve(lib, "pa_channel_map_init_auto", api.channel_map_init_auto) &&
               Resolve(lib, "pa_usec_to_bytes", api.usec_to_bytes) &&
               Resolve(lib, "pa_frame_size", api.frame_size);
    });
}
