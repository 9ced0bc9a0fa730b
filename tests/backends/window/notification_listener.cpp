// A desktop's notification service for the window's tests, on the session bus their test
// started: it owns org.freedesktop.Notifications, answers every Notify call, and appends each
// one to the file it is given, "APPLICATION<TAB>SUMMARY<TAB>BODY" a line. It says "ready" on
// standard output once it owns the name, and runs until it is ended.
#include <dbus/dbus.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

const char* const service = "org.freedesktop.Notifications";

void answer_notify(DBusConnection* bus, DBusMessage* call, const char* log, std::uint32_t id) {
    const char* application = "";
    const char* summary = "";
    const char* body = "";
    DBusMessageIter arguments;
    if (dbus_message_iter_init(call, &arguments)) {
        const char** strings[] = {&application, nullptr, nullptr, &summary, &body};
        for (const char** target : strings) {
            if (target != nullptr && dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_STRING)
                dbus_message_iter_get_basic(&arguments, target);
            if (!dbus_message_iter_next(&arguments)) break;
        }
    }
    std::ofstream(log, std::ios::app) << application << '\t' << summary << '\t' << body << '\n';
    DBusMessage* reply = dbus_message_new_method_return(call);
    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: notification_listener LOG\n";
        return 2;
    }
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (bus == nullptr) {
        std::cerr << "no session bus: " << error.message << '\n';
        return 1;
    }
    if (dbus_bus_request_name(bus, service, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::cerr << "the name " << service << " is taken\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    std::uint32_t id = 0;
    while (dbus_connection_read_write_dispatch(bus, -1)) {
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            if (dbus_message_is_method_call(message, service, "Notify")) {
                answer_notify(bus, message, argv[1], ++id);
            } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL && !dbus_message_get_no_reply(message)) {
                DBusMessage* refusal = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "only Notify is answered");
                dbus_connection_send(bus, refusal, nullptr);
                dbus_message_unref(refusal);
            }
            dbus_message_unref(message);
        }
    }
    return 0;
}
