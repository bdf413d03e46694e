// Included ahead of every source of the browser build: the C++ library of the browser
// toolchain lacks std::bit_cast, which the compiler itself provides.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
