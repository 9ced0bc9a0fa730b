// The test's session bus and its notification service.
#include "notification_service.h"

#include <fstream>

namespace quillwork::testing {

// Failure is reported by an early return, not by an exception: address_ is set in the last
// statement, so available() turns true once the daemon has printed its address and the listener
// has said "ready". Until then why_not_ holds the reason for the tests to skip with.
NotificationService::NotificationService(const std::filesystem::path& folder) : log_(folder / "notifications.txt") {
    int status = 0;
    std::string daemon = command_output("command -v dbus-daemon", &status);
    while (!daemon.empty() && daemon.back() == '\n') daemon.pop_back();
    if (status != 0 || daemon.empty()) {
        why_not_ = "dbus-daemon is not installed (Debian package dbus-daemon)";
        return;
    }
    std::filesystem::create_directories(folder / "bus");
    Launch bus;
    bus.executable = daemon;
    // With --nofork the daemon stays the very process that bus_ holds instead of moving to the
    // background.
    bus.arguments = {"--session", "--nofork", "--print-address", "--address=unix:path=" + (folder / "bus" / "socket").string()};
    bus.directory = folder / "bus";
    bus_ = std::make_unique<ChildProcess>(bus);
    std::string address;
    if (!eventually([&] {
            // The output may come in pieces; only a newline shows that the address is complete.
            address = bus_->output();
            return address.find('\n') != std::string::npos;
        })) {
        why_not_ = "dbus-daemon printed no address: " + bus_->error_output();
        return;
    }
    address.erase(address.find('\n'));
    Launch listener;
    listener.executable = QUILLWORK_NOTIFICATION_LISTENER;
    listener.arguments = {log_.string()};
    listener.directory = folder / "bus";
    listener.environment = {{"DBUS_SESSION_BUS_ADDRESS", address}};
    listener.output_directory = folder / "bus" / "listener";
    std::filesystem::create_directories(listener.output_directory);
    listener_ = std::make_unique<ChildProcess>(listener);
    if (!eventually([&] { return listener_->output() == "ready\n"; })) {
        why_not_ = "the notification listener did not start: " + listener_->error_output();
        return;
    }
    address_ = address;
}

// Reads the log anew at each call; before the first notification there is no file, and the list is
// empty.
std::vector<std::string> NotificationService::shown() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace quillwork::testing
