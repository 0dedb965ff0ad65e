#pragma once
// Floating-point text to number, the way std::from_chars reads it (general format: an optional
// '-', digits with an optional '.', an optional exponent, or "inf", "infinity", "nan"), for
// standard libraries that do not ship the floating-point overloads (the phone's libc++).
// The result is the correctly rounded value and never depends on the C locale.

#include <charconv>

namespace nl {

/// Reads the longest number at the start of [first, last) into `value`. The result's `ptr` is the
/// first character not read; `ec` is std::errc::invalid_argument when no number starts there
/// (`ptr` == first, `value` untouched) and std::errc::result_out_of_range when the number is too
/// large or too small in magnitude for the type (`value` untouched).
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

}  // namespace nl
