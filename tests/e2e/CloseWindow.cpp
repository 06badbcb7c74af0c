/*
 * Finds a process's visible windows on an X display and either counts them or sends each a close
 * request. Both entry points open their own connection, let ShownWindowsOf collect the windows,
 * and close the connection again. A display that cannot be opened gives 0, the same as no windows.
 */
#include "e2e/CloseWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <vector>

namespace {

// The shown top-level windows whose _NET_WM_PID is pid.
std::vector<Window> ShownWindowsOf(Display* x, long long pid) {
    std::vector<Window> windows;
    // True looks up an existing atom only: None means no client has named it yet, so no window can
    // carry the property.
    const Atom wmPid = XInternAtom(x, "_NET_WM_PID", True);
    if (wmPid == None)
        return windows;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // A window without the property still gives Success, but leaves data null.
        if (XGetWindowProperty(x, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) != Success ||
            !data)
            continue;
        // Xlib hands over 32-bit property items as C longs, 8 bytes each on 64-bit Linux, hence
        // the read through unsigned long.
        const long long owner = (long long)(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
        if (owner == pid)
            windows.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return windows;
}

} // namespace

int CountShownWindowsOf(const char* display, long long pid) {
    Display* x = XOpenDisplay(display);
    if (!x)
        return 0;
    const int count = int(ShownWindowsOf(x, pid).size());
    XCloseDisplay(x);
    return count;
}

// Asks every shown top-level window of the process to close, as a window
// manager's close button does (WM_DELETE_WINDOW).
int CloseWindowsOf(const char* display, long long pid) {
    Display* x = XOpenDisplay(display);
    if (!x)
        return 0;
    const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);
    const std::vector<Window> windows = ShownWindowsOf(x, pid);
    for (Window window : windows) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        XSendEvent(x, window, False, NoEventMask, &event);
    }
    XFlush(x);
    XCloseDisplay(x);
    return int(windows.size());
}
