#pragma once
// The English lines under the framework's German texts in the stop boxes, written down once
// for every test level that reads a whole box.
#include <string>

namespace testenv::box {

inline std::string InvalidDataType(const std::string& value) {
    return "Ung\xC3\xBCltiger Datentyp f\xC3\xBCr '" + value + "'";  // no full stop after a quote
}

// A stored choice that an apply rewrites.
inline const std::string kApplyOnce =
    "The window shows this choice's default instead: check every choice and apply once, which stores it afresh.";

// What does the sign-in's work under Wine or Proton, after every "sign in again".
inline const std::string kWinePrefixRestart =
    "Under Wine or Proton, close every program of the simulator's prefix (wineserver -k does it) and start this tool "
    "again: Wine writes APPDATA afresh when the prefix starts.";

inline const std::string kSignInAgain =
    "Windows keeps this user's application-data folder (APPDATA) in the registry and writes it afresh at every "
    "sign-in: sign out of Windows and sign in again. " +
    kWinePrefixRestart;

// No APPDATA at all, so no FSX.cfg path: the cause line of the failed write.
inline const std::string kNoAppData =
    "Windows did not say where this user's application-data folder (APPDATA) is, so FSX.cfg could not be found: "
    "sign out of Windows, sign in again and apply again. " +
    kWinePrefixRestart;

// LOD85 where no apply stores it; `key` is the product key's name.
inline std::string DeleteLod85(const std::string& key) {
    return "No apply stores LOD85 for this edition, so this message comes at every start; the value does not matter "
           "here. Delete the value LOD85 with Registry Editor, as administrator, from "
           "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\trevalix\\" +
           key + " (on 32-bit Windows: HKEY_LOCAL_MACHINE\\SOFTWARE\\trevalix\\" + key + ").";
}

inline const std::string kWriteFailed =
    "Windows opened the add-on's settings key but did not store this value in it; another program (the add-on's "
    "installer or uninstaller, a security program) may be changing the key. Close such programs and apply again; "
    "if it fails again, reinstall the add-on.";

inline const std::string kConfigFolderMissing =
    "The folder that holds FSX.cfg does not exist: FSX creates it the first time it runs for this Windows user. "
    "Start FSX once, close it, then apply again.";

// A failure the system gave no reason for that this tool knows.
inline const std::string kKeyFailed =
    "Windows could not open the add-on's settings key, for a reason this tool does not know: restart Windows and "
    "apply again; if it fails again, reinstall the add-on.";

inline const std::string kConfigFailed =
    "Windows could not write FSX.cfg, for a reason this tool does not know (a full disk is one): make room on its "
    "drive, check that Notepad can open and save FSX.cfg, then apply again.";

}  // namespace testenv::box
