// A desktop notification, through the freedesktop notification service on the session bus:
// where a program started from a menu tells what the user would otherwise never see.
#pragma once

#include <string>

namespace quillwork {

struct DesktopNotification {
    std::string program_name;  // the application's name, and its icon quillwork-PROGRAM
    std::string summary;
    std::string body;
};

// Shows `notification` where a session bus (DBUS_SESSION_BUS_ADDRESS) has a notification
// service; false where none answers within a moment. No bus is started for it.
bool notify_desktop(const DesktopNotification& notification);

}  // namespace quillwork
