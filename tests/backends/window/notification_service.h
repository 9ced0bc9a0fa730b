// A session bus of a test's own (dbus-daemon, its socket in the test's folder) with a
// notification service on it (notification_listener), which records every notification shown.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace quillwork::testing {

class NotificationService {
public:
    // Starts both in `folder` and waits until the service owns its name; available() says
    // whether that came about.
    explicit NotificationService(const std::filesystem::path& folder);
    bool available() const { return !address_.empty(); }
    const std::string& why_not() const { return why_not_; }
    // DBUS_SESSION_BUS_ADDRESS for the programs that are to reach it.
    const std::string& address() const { return address_; }
    // The notifications shown so far, "APPLICATION<TAB>SUMMARY<TAB>BODY" each.
    std::vector<std::string> shown() const;

private:
    std::filesystem::path log_;
    std::unique_ptr<ChildProcess> bus_;
    std::unique_ptr<ChildProcess> listener_;
    std::string address_;
    std::string why_not_;
};

}  // namespace quillwork::testing
