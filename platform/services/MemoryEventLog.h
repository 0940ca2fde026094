#pragma once
// Events kept in memory as their JSON lines, for tests.
#include <string>
#include <vector>

#include "platform/services/EventLog.h"

namespace mw {

class MemoryEventLog final : public EventLog {
public:
    const std::vector<std::string>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }

protected:
    void WriteLine(const std::string& line) override { lines_.push_back(line); }

private:
    std::vector<std::string> lines_;
};

}  // namespace mw
