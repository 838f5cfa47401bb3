/*
 * Reads the device text with one cursor that the helpers advance as they accept characters.
 * Entries collect in a local vector, which replaces the caller's once the whole text has parsed.
 */
#include "DeviceList.h"

#include <cctype>

namespace orvacpu {
namespace {

void SkipSpaces(const char*& p) {
    while (*p == ' ' || *p == '\t') ++p;
}

// Reads one to four digits.
bool ReadNumber(const char*& p, int* value) {
    int digits = 0;
    *value = 0;
    // Stopping after a fifth digit keeps the value far from overflow, and the count of 5 then
    // fails the number.
    while (std::isdigit(static_cast<unsigned char>(*p)) && digits < 5) {
        *value = *value * 10 + (*p++ - '0');
        ++digits;
    }
    return digits >= 1 && digits <= 4;
}

bool ReadEntry(const char*& p, Capability* cc) {
    SkipSpaces(p);
    if (!ReadNumber(p, &cc->major) || *p++ != '.' || !ReadNumber(p, &cc->minor)) return false;
    SkipSpaces(p);
    return true;
}

bool IsBlank(const char* p) {
    SkipSpaces(p);
    return *p == 0;
}

}  // namespace

bool ParseDeviceList(const char* text, std::vector<Capability>* devices) {
    if (text == nullptr || IsBlank(text)) {
        *devices = {{8, 0}};
        return true;
    }
    std::vector<Capability> parsed;
    const char* p = text;
    for (;;) {
        Capability cc{};
        if (!ReadEntry(p, &cc) || parsed.size() == kMaxDevices) return false;
        parsed.push_back(cc);
        if (*p == 0) break;
        // A comma demands another entry, so "8.0," fails in the next ReadEntry.
        if (*p++ != ',') return false;
    }
    *devices = parsed;
    return true;
}

}  // namespace orvacpu
