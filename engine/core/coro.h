#pragma once
// The coroutine vocabulary in one place: GCC 12 has <coroutine>, while the browser
// toolchain's libc++ 13 only has <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tb::coro {
using std::coroutine_handle;
using std::coroutine_traits;
using std::suspend_always;
using std::suspend_never;
}  // namespace tb::coro
#else
#include <experimental/coroutine>
namespace tb::coro {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tb::coro
#endif
