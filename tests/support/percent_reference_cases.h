#pragma once

// %NAME% expansion cases shared by the portable expansion's test and the test of the Windows
// system call, so both are held to the same answers. USERPROFILE is "C:\Users\op"; MISSING and A
// are unset.

namespace tulvex::testing {

struct PercentReferenceCase {
    const char* name;
    const char16_t* text;
    const char16_t* expected;
};

inline constexpr PercentReferenceCase kPercentReferenceCases[] = {
    {"set", u"%USERPROFILE%\\AppData", u"C:\\Users\\op\\AppData"},
    {"unset stays", u"%MISSING%\\x", u"%MISSING%\\x"},
    {"lone percent", u"50% done", u"50% done"},
    {"unclosed", u"%USERPROFILE", u"%USERPROFILE"},
    {"empty name", u"%%", u"%%"},
    {"unset reference is kept whole", u"%A%USERPROFILE%", u"%A%USERPROFILE%"},
    {"unset then set", u"%A%%USERPROFILE%", u"%A%C:\\Users\\op"},
    {"grows past the text", u"%USERPROFILE%%USERPROFILE%", u"C:\\Users\\opC:\\Users\\op"},
    {"no references", u"C:\\Program Files\\x.exe", u"C:\\Program Files\\x.exe"},
};

inline constexpr const char16_t* kUserProfile = u"C:\\Users\\op";

}  // namespace tulvex::testing
