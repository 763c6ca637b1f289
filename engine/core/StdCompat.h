#pragma once
// What the engine needs from the C++ library and an older library lacks. The browser
// build's library (emscripten's) still keeps coroutines under std::experimental; the
// names are brought into std so that engine code is written once, against C++20.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
