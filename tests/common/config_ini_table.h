#pragma once
// The read of config.ini's [General] Version, one table for three readers: core's test runs our
// read on it, the Wine tests the system's own profile read and our file load. Each value is
// what the system's read gives (checked under Wine); nothing stands for its default.
#include <optional>
#include <string>
#include <vector>

namespace testenv {

struct ConfigIniRow {
    const char* name;
    std::string bytes;
    std::optional<std::string> value;  // UTF-8
    bool encoding = false;             // a file load's concern: our load is checked on it too
};

inline const std::vector<ConfigIniRow>& ConfigIniTable() {
    static const std::vector<ConfigIniRow> rows = {
        {"plain", "[General]\r\nVersion=FSX\r\n", "FSX"},
        {"names in other letter case", "[gENERAL]\r\nVERSION=FSX\r\n", "FSX"},
        {"blanks around name and value", "[General]\r\n  Version \t=  PREPAR3D V4.x \t\r\n", "PREPAR3D V4.x"},
        {"blanks inside the section brackets", "[ General ]\r\nVersion=FSX\r\n", "FSX"},
        {"key indented with a vertical tab", "[General]\r\n\vVersion=FSX\r\n", "FSX"},
        {"key indented with a form feed", "[General]\r\n\fVersion=FSX\r\n", "FSX"},
        {"vertical tab and form feed around the value", "[General]\r\nVersion\v=\vFSX\f\r\n", "FSX"},
        {"header indented with a vertical tab", "\v[General]\r\nVersion=FSX\r\n", "FSX"},
        {"Ctrl-Z is a blank", "[General]\r\n\x1AVersion=FSX\x1A\r\n", "FSX"},
        {"a no-break space is text", "[General]\r\nVersion=FSX\xA0\r\n", "FSX\xC2\xA0"},
        {"LF line ends", "[General]\nVersion=FSX", "FSX"},
        {"CR line ends", "[General]\rVersion=FSX\r", "FSX"},
        {"ending in a lone CR", "[General]\r\nVersion=FSX\r", "FSX"},
        {"first key of two", "[General]\r\nVersion=FSX\r\nVersion=PREPAR3D V2.x\r\n", "FSX"},
        {"only the first section of the name", "[General]\r\nName=x\r\n[General]\r\nVersion=FSX\r\n", std::nullopt},
        {"an empty first section of the name", "[General]\r\n[General]\r\nVersion=FSX\r\n", std::nullopt},
        {"key in another section", "[Other]\r\nVersion=FSX\r\n[General]\r\nName=x\r\n", std::nullopt},
        {"key before any section", "Version=FSX\r\n[General]\r\n", std::nullopt},
        {"header without ']' is no header", "[General\r\nVersion=FSX\r\n", std::nullopt},
        {"a line without ']' does not end the section", "[General]\r\n[Other\r\nVersion=FSX\r\n", "FSX"},
        {"']' twice: the name runs to the last", "[General]]\r\nVersion=FSX\r\n", std::nullopt},
        {"']' in a comment after the header", "[General] ; ]\r\nVersion=FSX\r\n", std::nullopt},
        {"text after the header's ']'", "[General] ; old\r\nVersion=FSX\r\n", "FSX"},
        {"no section", "", std::nullopt},
        {"no key", "[General]\r\n", std::nullopt},
        {"key without '='", "[General]\r\nVersion\r\n", std::nullopt},
        {"key without '=' before the key with one", "[General]\r\nVersion\r\nVersion=FSX\r\n", std::nullopt},
        {"empty value", "[General]\r\nVersion=\r\n", ""},
        {"a line with an empty name", "[General]\r\n=x\r\nVersion=FSX\r\n", "FSX"},
        {"quotes taken off", "[General]\r\nVersion=\"FSX\"\r\n", "FSX"},
        {"single quotes too", "[General]\r\nVersion='FSX'\r\n", "FSX"},
        {"blanks inside quotes kept", "[General]\r\nVersion=\" FSX \"\r\n", " FSX "},
        {"unmatched quotes kept", "[General]\r\nVersion=\"FSX'\r\n", "\"FSX'"},
        {"one quote alone kept", "[General]\r\nVersion=\"\r\n", "\""},
        {"quotes around nothing: empty", "[General]\r\nVersion=\"\"\r\n", ""},
        {"single quotes around nothing: empty", "[General]\r\nVersion=''\r\n", ""},
        // 3,000 V in quotes: the read's limit is 2,047 characters.
        {"a quoted value past the limit: quotes off, then cut",
         "[General]\r\nVersion=\"" + std::string(3000, 'V') + "\"\r\n", std::string(2047, 'V')},
        {"equals sign in the value", "[General]\r\nVersion=a=b\r\n", "a=b"},
        {"a comment line is no key", "[General]\r\n;Version=FSX\r\nVersion=PREPAR3D V3.x\r\n", "PREPAR3D V3.x"},
        {"a comment line alone", "[General]\r\n;Version=FSX\r\n", std::nullopt},
        {"8-bit text of the code page", "[General]\r\nVersion=FSX \xE9\xFC\r\n", "FSX \xC3\xA9\xC3\xBC", true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[General]\r\nVersion=\xC5\x81\r\n", "\xC5\x81", true},
        {"UTF-16LE with its mark",
         std::string("\xFF\xFE[\0G\0e\0n\0e\0r\0a\0l\0]\0\n\0V\0e\0r\0s\0i\0o\0n\0=\0A\x01", 40), "\xC5\x81", true},
        {"UTF-16BE with its mark",
         std::string("\xFE\xFF\0[\0G\0e\0n\0e\0r\0a\0l\0]\0\n\0V\0e\0r\0s\0i\0o\0n\0=\x01"
                     "A",
                     40),
         "\xC5\x81", true},
    };
    return rows;
}

}  // namespace testenv
