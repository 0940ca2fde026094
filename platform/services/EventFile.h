#pragma once
// The events file: each line appended and closed at once, so a crash loses
// at most the event being written. A file that cannot be written costs one
// warning line; the game goes on and the events are dropped until writing
// works again (then a later failure warns again).
#include <string>

#include "platform/services/EventLog.h"

namespace mw {

class EventFile final : public EventLog {
public:
    explicit EventFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

protected:
    void WriteLine(const std::string& line) override;

private:
    std::string path_;
    bool folderMade_ = false;
    bool warned_ = false;
};

}  // namespace mw
