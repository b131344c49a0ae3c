#pragma once
// Whether this program is built with AddressSanitizer: long runs (kills at many moments, large
// lists) are scaled down there, where each step costs several times more and what the sanitizers
// look for (memory and undefined behaviour on the paths taken) does not need the repetitions.

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizadores = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizadores = true;
#else
inline constexpr bool kSanitizadores = false;
#endif
#else
inline constexpr bool kSanitizadores = false;
#endif
