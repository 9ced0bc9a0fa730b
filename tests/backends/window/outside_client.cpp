// Another client of the X server, as a file manager or xdotool is: a connection of its own.
// The drop follows the XDND protocol (version 5) as a file manager's drag does: enter with the
// one type text/uri-list, a position over the window's middle, the drop once the target
// accepts, the URI list handed over through the XdndSelection, and the target's finish.
#include "outside_client.h"

#include "child_process.h"  // before Xlib, whose macros would clash with its names

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace quillwork::testing {

namespace {

using Clock = std::chrono::steady_clock;

// A file's URI, every byte but the unreserved ones written as %XX.
std::string file_uri(const std::string& path) {
    std::string uri = "file://";
    // The bytes are taken as unsigned: a negative char would be widened to eight hex digits by
    // %02X, where 0xD0 has to give "%D0".
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

// The source's side of one drag. The constructor makes the source window and claims the selection,
// drop() runs the exchange, and the destructor removes the window, so the display has to stay open
// for as long as the object lives.
class XdndSource {
public:
    XdndSource(Display* display, Window target) : display_(display), target_(target) {
        // This window is not mapped; it serves as the source's identity in the messages and as the
        // owner of the selection, and the target's answers are addressed to it.
        source_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        // The order has to match enum Name, which atom() uses as an index into atoms_; a name
        // added to one must be added at the same place in the other.
        for (const char* name : {"XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndDrop", "XdndFinished",
                                 "XdndSelection", "XdndActionCopy", "text/uri-list"})
            atoms_.push_back(XInternAtom(display, name, False));
        // Claimed before the enter message, so that the target's request for the data reaches this
        // client whenever it comes.
        XSetSelectionOwner(display, atom(selection), source_, CurrentTime);
    }
    ~XdndSource() { XDestroyWindow(display_, source_); }
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    bool drop(const std::string& uri_list) {
        // The protocol version sits in the top byte. The lowest bit stays clear, which says that
        // the types are all in this message: one atom and two empty places.
        send(enter, {static_cast<long>(source_), 5L << 24, static_cast<long>(atom(uri_list_type)), 0, 0});
        int x = 0, y = 0;
        Window child = 0;
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, target_, &attributes);
        // XdndPosition carries root window coordinates, so the middle of the target is translated
        // from its own.
        XTranslateCoordinates(display_, target_, DefaultRootWindow(display_), attributes.width / 2, attributes.height / 2, &x,
                              &y, &child);
        // The point is packed with x in the upper 16 bits and y in the lower: (640, 480) is sent
        // as 640 * 65536 + 480 = 41943520.
        send(position, {static_cast<long>(source_), 0, (static_cast<long>(x) << 16) | y, CurrentTime,
                        static_cast<long>(atom(action_copy))});
        XEvent event{};
        // Bit 0 of the status is the target's consent; a refusal and a silence until the deadline
        // both end the drag here, before anything is dropped.
        if (!next_message(status, event) || (event.xclient.data.l[1] & 1) == 0) return false;  // not accepted
        send(drop_message, {static_cast<long>(source_), 0, CurrentTime, 0, 0});
        const auto deadline = Clock::now() + patience;
        // The target fetches the data before it reports the finish, so one loop serves both under
        // a single deadline. Other events are read and passed over.
        while (wait_for_event(deadline, event)) {
            if (event.type == SelectionRequest) hand_over(event.xselectionrequest, uri_list);
            if (event.type == ClientMessage && event.xclient.message_type == atom(finished)) return true;
        }
        return false;
    }

private:
    enum Name { aware, enter, position, status, drop_message, finished, selection, action_copy, uri_list_type };
    Atom atom(Name name) const { return atoms_[name]; }

    // Takes at most five values, the room in a format 32 message; those not given stay zero.
    // XSendEvent only queues the request, and the flush gets it to the server before the wait for
    // an answer.
    void send(Name type, std::initializer_list<long> data) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target_;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        int i = 0;
        for (const long value : data) event.xclient.data.l[i++] = value;
        XSendEvent(display_, target_, False, NoEventMask, &event);
        XFlush(display_);
    }

    void hand_over(const XSelectionRequestEvent& request, const std::string& uri_list) {
        // The property is written before the notification goes out, since the requestor reads it
        // on being notified. Format 8 makes the length a count of bytes.
        XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uri_list.data()), static_cast<int>(uri_list.size()));
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        // Selection, target, property and time are echoed from the request, by which the requestor
        // recognises its answer.
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = request.property;
        reply.xselection.time = request.time;
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    // Events of other kinds that arrive before the wanted message are discarded.
    bool next_message(Name type, XEvent& event) {
        const auto deadline = Clock::now() + patience;
        while (wait_for_event(deadline, event))
            if (event.type == ClientMessage && event.xclient.message_type == atom(type)) return true;
        return false;
    }

    // The next event for this client, or false once the deadline passed.
    bool wait_for_event(Clock::time_point deadline, XEvent& event) {
        // Xlib may already have read events off the connection into its own queue, where poll
        // would not see them, so the queue is asked before each sleep. The result of poll is not
        // needed: the loop looks at the queue and the deadline again.
        while (XPending(display_) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&connection, 1, static_cast<int>(left));
        }
        XNextEvent(display_, &event);
        return true;
    }

    Display* display_;
    Window target_;
    Window source_ = 0;
    std::vector<Atom> atoms_;
};

}  // namespace

bool destroy_window_from_outside(const std::string& display_name, unsigned long window) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (display == nullptr) return false;
    XDestroyWindow(display, window);
    // Waits until the server has carried out the request, so the window is gone when this returns
    // true.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool drop_file_from_outside(const std::string& display_name, unsigned long window, const std::string& path) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (display == nullptr) return false;
    bool finished = false;
    {
        // The inner block ends the source's life before the display is closed, as its destructor
        // still uses the connection.
        XdndSource source(display, window);
        // In text/uri-list each line ends with CR LF, a single one too.
        finished = source.drop(file_uri(path) + "\r\n");
    }
    XCloseDisplay(display);
    return finished;
}

}  // namespace quillwork::testing
