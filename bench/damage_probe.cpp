// Prints one line per X damage event on a window: the wall-clock time in
// microseconds since the epoch, so the startup benchmark can tell how long
// after the change of the second the clock label was repainted, and the
// area in pixels of what was damaged since the line before.
//     damage_probe WINDOW-ID
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The pixels the region's rectangles cover (they do not overlap).
long long Area(xcb_connection_t* c, xcb_xfixes_region_t region) {
    xcb_xfixes_fetch_region_reply_t* reply =
        xcb_xfixes_fetch_region_reply(c, xcb_xfixes_fetch_region(c, region), nullptr);
    if (!reply)
        return -1;
    long long area = 0;
    const xcb_rectangle_t* rects = xcb_xfixes_fetch_region_rectangles(reply);
    for (int i = 0; i < xcb_xfixes_fetch_region_rectangles_length(reply); ++i)
        area += static_cast<long long>(rects[i].width) * rects[i].height;
    free(reply);
    return area;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: damage_probe WINDOW-ID\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "damage_probe: no display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        std::fprintf(stderr, "damage_probe: no DAMAGE extension\n");
        return 1;
    }
    free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 2, 0), nullptr));
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    const xcb_xfixes_region_t parts = xcb_generate_id(c);
    xcb_xfixes_create_region(c, parts, 0, nullptr);
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == ext->first_event + XCB_DAMAGE_NOTIFY) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            // Take the damage away, into parts, so that the next paint reports again.
            xcb_damage_subtract(c, damage, XCB_NONE, parts);
            std::printf("%lld %lld\n", static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000,
                        Area(c, parts));
            std::fflush(stdout);
        }
        free(event);
    }
    return 0;
}
