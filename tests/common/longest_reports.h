#pragma once
// The longest report of each edition: every list at its bound with the longest names the
// lists can show, and every line that can stand beside them. Core checks each text whole; the
// GUI test shows each in the real message box and measures it.
#include <string>
#include <vector>

#include "core/report.h"

namespace testenv {

struct LongestReport {
    const char* name;
    zorvanta::ApplyResult result;
    zorvanta::InstallContext ctx;
};

std::vector<LongestReport> LongestReports();

}  // namespace testenv
