#pragma once
// The events file a tool run names (`--events FILE`): the run's analytics
// lines are added to what FILE held, under FILE's temporary name, and the
// whole moves into place when the run ends (OutputFile.h), so a run that
// fails or is killed leaves FILE as it was.
#include <memory>
#include <string>

#include "frontends/host/OutputFile.h"
#include "platform/services/EventLog.h"

namespace mw {

class EventsOutput final : public EventLog {
public:
    // Fails, touching nothing, when FILE cannot be written (a missing folder).
    static Result<std::unique_ptr<EventsOutput>> Open(const std::string& path);
    // Moves the file into place; a write that failed on the way fails here.
    Status Close();

protected:
    void WriteLine(const std::string& line) override;

private:
    EventsOutput() = default;
    std::unique_ptr<OutputFile> file_;
    bool warned_ = false;
};

}  // namespace mw
