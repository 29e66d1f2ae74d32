/*
 * Checks at compile time that the CLAP declarations in clap/ClapAbi.h have the sizes, field
 * offsets and constant values of the CLAP standard. Nothing runs here, so any mismatch fails the
 * build of this file rather than a test.
 */
#include "clap/ClapAbi.h"

#include <cstddef>

// Hosts are compiled against the official CLAP headers, so our own declarations must give the
// same byte layout. The offsets below were worked out by hand from the CLAP standard's field
// lists for the 64-bit Linux ABI (8-byte pointers and doubles, 4-byte enums and ids); a field
// in the wrong order or of the wrong type moves them and stops the build.
static_assert (sizeof (void*) == 8, "the offsets below are for 64-bit targets");

// Three 4-byte numbers (major, minor and revision) with no padding between them.
static_assert (sizeof (clap_version_t) == 12);
// The 12-byte version is padded to 16 so that the init pointer lands on an 8-byte boundary; deinit
// follows at 24 and get_factory at 32, for 40 bytes in all.
static_assert (offsetof (clap_plugin_entry_t, init) == 16 && offsetof (clap_plugin_entry_t, get_factory) == 32);
static_assert (sizeof (clap_plugin_entry_t) == 40);
static_assert (sizeof (clap_plugin_factory_t) == 24);

static_assert (offsetof (clap_plugin_descriptor_t, id) == 16 && offsetof (clap_plugin_descriptor_t, version) == 64);
static_assert (offsetof (clap_plugin_descriptor_t, features) == 80 && sizeof (clap_plugin_descriptor_t) == 88);

static_assert (offsetof (clap_plugin_t, init) == 16 && offsetof (clap_plugin_t, activate) == 32);
static_assert (offsetof (clap_plugin_t, reset) == 64 && offsetof (clap_plugin_t, process) == 72);
static_assert (offsetof (clap_plugin_t, on_main_thread) == 88 && sizeof (clap_plugin_t) == 96);

static_assert (offsetof (clap_host_t, host_data) == 16 && offsetof (clap_host_t, get_extension) == 56);
static_assert (offsetof (clap_host_t, request_callback) == 80 && sizeof (clap_host_t) == 88);

// size and time take 4 bytes each and space_id takes 2 at offset 8, so type sits at 10 and the
// 4-byte flags fills 12 to 16.
static_assert (sizeof (clap_event_header_t) == 16 && offsetof (clap_event_header_t, type) == 10);
static_assert (offsetof (clap_event_param_value_t, cookie) == 24 && offsetof (clap_event_param_value_t, key) == 40);
static_assert (offsetof (clap_event_param_value_t, value) == 48 && sizeof (clap_event_param_value_t) == 56);
static_assert (sizeof (clap_event_param_gesture_t) == 20);

static_assert (offsetof (clap_audio_buffer_t, channel_count) == 16 && offsetof (clap_audio_buffer_t, constant_mask) == 24);
static_assert (sizeof (clap_audio_buffer_t) == 32);
static_assert (offsetof (clap_process_t, frames_count) == 8 && offsetof (clap_process_t, audio_inputs) == 24);
static_assert (offsetof (clap_process_t, audio_outputs_count) == 44 && offsetof (clap_process_t, out_events) == 56);
static_assert (sizeof (clap_process_t) == 64);

// id takes 4 bytes and the 256-byte name ends at 260, where flags starts; channel_count follows at
// 264, and the port_type pointer is padded up from 268 to 272.
static_assert (offsetof (clap_audio_port_info_t, flags) == 260 && offsetof (clap_audio_port_info_t, port_type) == 272);
static_assert (sizeof (clap_audio_port_info_t) == 288);
static_assert (offsetof (clap_audio_ports_config_t, has_main_input) == 268);
static_assert (offsetof (clap_audio_ports_config_t, main_input_port_type) == 280);
static_assert (offsetof (clap_audio_ports_config_t, main_output_port_type) == 296 && sizeof (clap_audio_ports_config_t) == 304);

// id and flags take 8 bytes before the 8-byte cookie; the 256-byte name runs from 16 to 272 and
// the 1024-byte module from 272 to 1296, then three doubles end the struct at 1320.
static_assert (offsetof (clap_param_info_t, cookie) == 8 && offsetof (clap_param_info_t, module) == 272);
static_assert (offsetof (clap_param_info_t, min_value) == 1296 && sizeof (clap_param_info_t) == 1320);
static_assert (sizeof (clap_plugin_params_t) == 48 && sizeof (clap_host_params_t) == 24);

// Only the X11 member of the window union is checked: an 8-byte handle placed after the 8-byte api
// pointer.
static_assert (offsetof (clap_window_t, x11) == 8 && sizeof (clap_window_t) == 16 && sizeof (clap_xwnd) == 8);
// Two 1-byte bools come first, so preserve_aspect_ratio sits at 2; the 4-byte aspect width is
// aligned to 4 and the height follows, giving 12 bytes.
static_assert (offsetof (clap_gui_resize_hints_t, preserve_aspect_ratio) == 2);
static_assert (offsetof (clap_gui_resize_hints_t, aspect_ratio_width) == 4 && sizeof (clap_gui_resize_hints_t) == 12);
static_assert (offsetof (clap_plugin_gui_t, create) == 16 && offsetof (clap_plugin_gui_t, set_scale) == 32);
static_assert (offsetof (clap_plugin_gui_t, adjust_size) == 64 && offsetof (clap_plugin_gui_t, set_parent) == 80);
static_assert (offsetof (clap_plugin_gui_t, suggest_title) == 96 && offsetof (clap_plugin_gui_t, hide) == 112);
static_assert (sizeof (clap_plugin_gui_t) == 120);
static_assert (offsetof (clap_host_gui_t, request_resize) == 8 && offsetof (clap_host_gui_t, closed) == 32);
static_assert (sizeof (clap_host_gui_t) == 40);
static_assert (sizeof (clap_plugin_posix_fd_support_t) == 8 && offsetof (clap_host_posix_fd_support_t, modify_fd) == 8);
static_assert (sizeof (clap_host_posix_fd_support_t) == 24 && sizeof (clap_posix_fd_flags_t) == 4);

// Numbers the CLAP standard fixes: event types, flags and results travel as plain integers.
static_assert (CLAP_EVENT_PARAM_VALUE == 5 && CLAP_EVENT_PARAM_GESTURE_BEGIN == 7 && CLAP_EVENT_PARAM_GESTURE_END == 8);
// Parameter flags are single bits: 1, 16, 32 and 65536 are bits 0, 4, 5 and 16.
static_assert (CLAP_PARAM_IS_STEPPED == 1 && CLAP_PARAM_IS_BYPASS == 16 && CLAP_PARAM_IS_AUTOMATABLE == 32);
static_assert (CLAP_PARAM_IS_ENUM == 65536 && CLAP_PARAM_RESCAN_VALUES == 1 && CLAP_PARAM_RESCAN_ALL == 8);
static_assert (CLAP_PROCESS_ERROR == 0 && CLAP_PROCESS_CONTINUE == 1 && CLAP_PROCESS_SLEEP == 4);
// CLAP_INVALID_ID is the largest 32-bit id, with every bit set.
static_assert (CLAP_AUDIO_PORT_IS_MAIN == 1 && CLAP_INVALID_ID == 0xffffffffu);
static_assert (CLAP_POSIX_FD_READ == 1 && CLAP_POSIX_FD_WRITE == 2 && CLAP_POSIX_FD_ERROR == 4);
