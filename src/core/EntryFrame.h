// The entry frame: the one operation that every exported computing function runs around its
// body. It refuses calls before initialisation, on devices of which the library holds no record
// and on devices without the precision, maps every failure to a status and error info, and
// records both with the companion library.
#pragma once

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/CudaErrors.h"
#include "core/Devices.h"
#include "core/Hooks.h"
#include "core/ThreadContext.h"
#include "orva.h"

// Set by the first successful orvaInitialize, cleared by the last orvaShutdown.
extern std::atomic<bool> libraryInitialized;

// Whether the caller's arrays are in host memory or in GPU memory; selects the hooks.
enum class EntryForm { Host, Device };

// Objects that a body makes for the whole call, such as the mirrors of a host form. They end
// after the end-of-call check, the last made first.
class CallScope {
  public:
    CallScope() = default;
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    ~CallScope() {
        while (!objects_.empty()) objects_.pop_back();
    }

    template <class Object, class... Args>
    Object& Make(Args&&... args) {
        auto held = std::make_unique<Held<Object>>(std::forward<Args>(args)...);
        Object& object = held->object;
        objects_.push_back(std::move(held));
        return object;
    }

  private:
    struct HeldBase {
        virtual ~HeldBase() = default;
    };
    template <class Object>
    struct Held : HeldBase {
        template <class... Args>
        explicit Held(Args&&... args) : object(std::forward<Args>(args)...) {}
        Object object;
    };
    std::vector<std::unique_ptr<HeldBase>> objects_;
};

// The catch ladder: maps the exception being handled to its status, records its error info and
// marks the thread's error flag where the failure forbids copying results back. A copy back that
// failed after an orva::InfoException takes that exception's place.
orvaStatus MapFailure() noexcept;

// Remembers a failure that a destructor caught (a failed copy back), for the frame to raise.
void DeferFailure(std::exception_ptr failure) noexcept;
// Raises the failure that a destructor of the current call caught, if any.
void RaiseDeferredFailure();

namespace entry_detail {

void InvokePreHook(EntryForm form);
void InvokePostHook(EntryForm form);

// A body may produce a status; one that produces none succeeded.
template <class Body, class... Args>
orvaStatus RunBody(Body& body, Args&... args) {
    if constexpr (std::is_void_v<decltype(body(args...))>) {
        body(args...);
        return orvaNoError;
    } else {
        return body(args...);
    }
}

// A body that makes objects for the whole call takes the call's scope.
template <class Body>
orvaStatus RunScopedBody(Body& body, CallScope& scope) {
    if constexpr (std::is_invocable_v<Body&, CallScope&>) {
        return RunBody(body, scope);
    } else {
        return RunBody(body);
    }
}

}  // namespace entry_detail

// Runs body(scope), or body(), as an entry of element type T. A host form's body returns the status
// of its nested device-form call; a device form's body returns nothing.
template <class T, class Body>
orvaStatus RunEntry(EntryForm form, Body&& body) {
    if (!libraryInitialized.load(std::memory_order_acquire)) {
        orvaSetLastStatus(orvaNotInitialized);
        return orvaNotInitialized;
    }
    const int device = InitCurrentDevice();
    if (!HasDeviceRecord(device)) {
        orvaSetLastStatus(orvaNoHardware);
        return orvaNoHardware;
    }
    if (!SupportsPrecision<T>(device, static_cast<T*>(nullptr))) {
        orvaSetLastStatus(orvaInsufficientComputeCapability);
        return orvaInsufficientComputeCapability;
    }
    orvaStatus status = orvaNoError;
    orvaSetErrorInfo(0);
    try {
        EnterThreadContext();
        entry_detail::InvokePreHook(form);
        {
            CallScope scope;
            status = entry_detail::RunScopedBody(body, scope);
            SyncAndCheckErrors();
        }
        RaiseDeferredFailure();
    } catch (...) {
        status = MapFailure();
    }
    entry_detail::InvokePostHook(form);
    LeaveThreadContext();
    orvaSetLastStatus(status);
    return status;
}

// The management form: no initialisation or precision check, no call context, no hooks.
template <class Body>
orvaStatus RunManagementCall(Body&& body) {
    orvaStatus status = orvaNoError;
    orvaSetErrorInfo(0);
    try {
        status = entry_detail::RunBody(body);
        SyncAndCheckErrors();
    } catch (...) {
        status = MapFailure();
    }
    orvaSetLastStatus(status);
    return status;
}
