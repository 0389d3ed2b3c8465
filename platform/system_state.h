#pragma once
// Facts of the running system behind core's SystemState, and the program's own path.
#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"

namespace zorvanta::win32 {

class Win32SystemState final : public SystemState {
public:
    std::vector<std::string> RunningProgramNames() override;
    std::optional<std::string> OtherUserName() override;
};

// Full path of the running program, as a pilot would see it.
std::string ModuleFileName();

}  // namespace zorvanta::win32
