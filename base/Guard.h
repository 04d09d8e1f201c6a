#pragma once
// The one way from Qt into our handlers. Qt's event and signal code is not
// written to be unwound, so everything it calls of ours (a slot, an event
// override, a timer, a queued call, a menu item) runs inside Guard: a
// failure stops that command only, is handed to ReportFailure (the
// application's standard error box) and goes no further. Between our own
// functions exceptions travel freely.
//
// tools/check-guards fails on a connection, queued call or event override
// that does not go through here, and on a function handed to a C hook
// (Qt's message handler and post routines, Xlib's error handlers) that is
// neither noexcept nor guarded.

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Where a failure that a guard caught is shown; the application sets it once
// it can show its error box. Without one, the failure is dropped.
using FailureReport = void (*)(const std::exception &error);
void SetFailureReport(FailureReport report);

// Shows the failure as the guards do.
void ReportFailure(const std::exception &error);
// A failure that is not a std::exception, shown as such.
void ReportUnknownFailure();

// Runs `body`; a failure is reported and goes no further.
template <class Body> void Guard(Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &error) {
        ReportFailure(error);
    } catch (...) {
        ReportUnknownFailure();
    }
}

// For event overrides that answer Qt: `body`'s answer, or `failed` when it
// failed (for an event: whether it counts as handled).
template <class Result, class Body> Result Guard(Result failed, Body &&body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception &error) {
        ReportFailure(error);
    } catch (...) {
        ReportUnknownFailure();
    }
    return failed;
}

// A callable for Qt to call (a slot, a timer's timeout, a queued call) that
// runs `handler` inside Guard.
template <class Handler> class TGuarded {
public:
    explicit TGuarded(Handler handler)
        : m_handler(std::move(handler))
    {}

    // Constrained, so that Qt can find how many of a signal's arguments the
    // handler takes.
    template <class... Args, class = std::enable_if_t<std::is_invocable_v<const Handler &, Args &&...>>>
    void operator()(Args &&...args) const
    {
        Guard([&] { std::invoke(m_handler, std::forward<Args>(args)...); });
    }

private:
    Handler m_handler;
};

template <class Handler> TGuarded<std::decay_t<Handler>> Guarded(Handler &&handler)
{
    return TGuarded<std::decay_t<Handler>>(std::forward<Handler>(handler));
}

// A handler method of `object`, bound to a signal.
template <class Object, class... Args> auto Guarded(Object *object, void (Object::*handler)(Args...))
{
    return [object, handler](Args... args) { Guard([&] { (object->*handler)(args...); }); };
}
