/*
 * Binds the libmpv functions the program uses at run time, so the program itself needs no link to
 * the library. The first call goes through LoadOnce, which opens the library and has the lambda
 * fill one static MpvApi. Later calls return that same result, a failure included, so a library
 * installed while the program runs is not noticed.
 */
#include "Mpv.h"

#include "RuntimeLibrary.h"

const MpvApi* Mpv() {
    // Tried in order, and only opening decides: if libmpv.so.2 opens but lacks an entry point, the
    // result is null and libmpv.so.1 is not tried.
    return LoadOnce<MpvApi>(
        {"libmpv.so.2", "libmpv.so.1", "libmpv.so"}, [](void* lib, MpvApi& api) {
            // A field added to MpvApi needs its line here, or it stays null in a table reported as
            // complete.
            return Resolve(lib, "mpv_create", api.create) &&
                   Resolve(lib, "mpv_initialize", api.initialize) &&
                   Resolve(lib, "mpv_set_option_string", api.set_option_string) &&
                   Resolve(lib, "mpv_command", api.command) &&
                   Resolve(lib, "mpv_command_ret", api.command_ret) &&
                   Resolve(lib, "mpv_wait_event", api.wait_event) &&
                   Resolve(lib, "mpv_free_node_contents", api.free_node_contents) &&
                   Resolve(lib, "mpv_terminate_destroy", api.terminate_destroy) &&
                   Resolve(lib, "mpv_get_property", api.get_property) &&
                   Resolve(lib, "mpv_set_property_string", api.set_property_string) &&
                   Resolve(lib, "mpv_observe_property", api.observe_property) &&
                   Resolve(lib, "mpv_wakeup", api.wakeup) &&
                   Resolve(lib, "mpv_set_wakeup_callback", api.set_wakeup_callback) &&
                   Resolve(lib, "mpv_free", api.free) &&
                   Resolve(lib, "mpv_error_string", api.error_string) &&
                   Resolve(lib, "mpv_stream_cb_add_ro", api.stream_cb_add_ro) &&
                   Resolve(lib, "mpv_render_context_create", api.render_context_create) &&
                   Resolve(lib, "mpv_render_context_set_update_callback",
                           api.render_context_set_update_callback) &&
                   Resolve(lib, "mpv_render_context_update", api.render_context_update) &&
                   Resolve(lib, "mpv_render_context_render", api.render_context_render) &&
                   Resolve(lib, "mpv_render_context_free", api.render_context_free);
        });
}
