#pragma once

// The coroutine support routines are written against. The browser build's standard library
// (libc++ 13) still keeps it under <experimental/coroutine>; every other build has <coroutine>.
// Only the two names the engine uses are brought in, so nothing else depends on which one it is.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
