#pragma once
// config.ini's values behind core's ProfileReader: read by the file system, parsed by core.
#include <string>

#include "core/platform.h"

namespace zorvanta::win32 {

class Win32ProfileReader final : public ProfileReader {
public:
    std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                           const std::string& def) override;
};

}  // namespace zorvanta::win32
