#pragma once
// KV_GCC12_RESTRICT_FALSE_ALARM(statement): GCC 12 at -O3 reports a memcpy
// overlap inside "literal" + std::string&& that cannot happen; the warning is
// off for that one statement, everywhere else it stays on.

#if defined(__GNUC__) && !defined(__clang__)
#define KV_GCC12_RESTRICT_FALSE_ALARM(...)                                          \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"") \
      __VA_ARGS__ _Pragma("GCC diagnostic pop")
#else
#define KV_GCC12_RESTRICT_FALSE_ALARM(...) __VA_ARGS__
#endif
