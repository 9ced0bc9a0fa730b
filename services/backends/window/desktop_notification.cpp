// The notification is one Notify call on a private connection to the session bus, closed
// again at once: a program shows one or two in its life, and keeps no bus connection open.
#include "desktop_notification.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>

namespace quillwork {

namespace {

// How long the service may take to answer: the program is ending, and must not hang on it.
constexpr int answer_wait_ms = 500;

// Holds one libdbus error for a scope. The destructor frees any message a failed call left in it,
// so no return in notify_desktop() needs its own cleanup; a copy would free the same message
// twice.
class BusError {
public:
    BusError() { dbus_error_init(&error_); }
    ~BusError() { dbus_error_free(&error_); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    DBusError* get() { return &error_; }

private:
    DBusError error_;
};

// The order of the appends is the Notify signature, susssasa{sv}i. False means libdbus could not
// append, and the call is then incomplete and must not be sent.
bool append_arguments(DBusMessage* call, const DesktopNotification& notification) {
    const std::string icon = "quillwork-" + notification.program_name;
    // libdbus takes the address of each value, for a string the address of its char pointer, hence
    // these named pointers. It copies the text, so they may end with this function.
    const char* name = notification.program_name.c_str();
    const char* icon_name = icon.c_str();
    const char* summary = notification.summary.c_str();
    const char* body = notification.body.c_str();
    // 0 replaces no earlier notification.
    const std::uint32_t replaces = 0;
    const std::int32_t expires = -1;  // as the service likes
    DBusMessageIter arguments, actions, hints;
    dbus_message_iter_init_append(call, &arguments);
    if (!dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &name) ||
        !dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &replaces) ||
        !dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &icon_name) ||
        !dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &summary) ||
        !dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &body))
        return false;
    // An empty array still has to be opened and closed, or the signature would lack it.
    if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "s", &actions) ||
        !dbus_message_iter_close_container(&arguments, &actions))
        return false;
    if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &hints) ||
        !dbus_message_iter_close_container(&arguments, &hints))
        return false;
    return dbus_message_iter_append_basic(&arguments, DBUS_TYPE_INT32, &expires);
}

}  // namespace

bool notify_desktop(const DesktopNotification& notification) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // dbus_connection_open_private() must not be given a null address.
    if (address == nullptr || *address == '\0') return false;
    BusError error;
    DBusConnection* bus = dbus_connection_open_private(address, error.get());
    if (bus == nullptr) return false;
    // A lost bus must not let libdbus exit the whole program.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    bool shown = false;
    // A connection opened by address has to register before the bus accepts other messages from
    // it.
    if (dbus_bus_register(bus, error.get())) {
        DBusMessage* call = dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                         "org.freedesktop.Notifications", "Notify");
        if (call != nullptr && append_arguments(call, notification)) {
            // Null on a timeout or an error reply, which leaves `shown` false. The call still
            // belongs to this function.
            DBusMessage* answer = dbus_connection_send_with_reply_and_block(bus, call, answer_wait_ms, error.get());
            if (answer != nullptr) {
                shown = dbus_message_get_type(answer) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
                dbus_message_unref(answer);
            }
        }
        if (call != nullptr) dbus_message_unref(call);
    }
    // A private connection must be closed before its last reference goes.
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return shown;
}

}  // namespace quillwork
