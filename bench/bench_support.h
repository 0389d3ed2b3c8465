#pragma once
// Shared by the benchmark programs: a clock, medians, the figures file and a demo installation.
#include <windows.h>

#include <string>
#include <vector>

#include "core/choices.h"

namespace bench {

// Milliseconds on the performance counter.
double NowMs();

double Median(std::vector<double> values);

// One line per figure for scripts/bench: id, medians, unit, the raw samples, and the median
// of the per-run ratios.
void AppendFigure(const std::string& file, const std::string& id, const std::string& unit,
                  const std::vector<double>& program, const std::vector<double>& baseline);

[[noreturn]] void Fail(const std::string& what);

// Choices that switch every group, and their opposite.
zorvanta::OptionChoices ChoicesA();
zorvanta::OptionChoices ChoicesB();

// A complete FSX installation in folder, made afresh and left in place: config.ini, the 47
// scenery files named as the choices want them, the product key holding the choices, and FSX.cfg.
void PrepareInstallation(const std::string& folder, const zorvanta::OptionChoices& choices);

}  // namespace bench
