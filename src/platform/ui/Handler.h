#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class Failure;

// Shows a failure that no one handled, with its number and text.
void reportFailure(const Failure& failure);
void reportFailure(const std::exception& error);

// Runs one command. A failure ends the command here, at its own boundary, and
// is shown; it never unwinds through Qt's signal or event code, which would
// leave the control that started the command half-way through its click.
void runHandler(const std::function<void()>& command);

namespace HandlerDetail {

template <typename Call>
struct Guard;

template <typename Class, typename Result, typename... Args>
struct Guard<Result (Class::*)(Args...) const> {
    template <typename Functor>
    static auto wrap(Functor functor)
    {
        return [functor](Args... args) { runHandler([&] { functor(std::forward<Args>(args)...); }); };
    }
};

template <typename Class, typename Result, typename... Args>
struct Guard<Result (Class::*)(Args...)> {
    template <typename Functor>
    static auto wrap(Functor functor)
    {
        return [functor](Args... args) mutable { runHandler([&] { functor(std::forward<Args>(args)...); }); };
    }
};

}  // namespace HandlerDetail

// Connects a control's signal to a window's handler (a member function or a
// lambda) through runHandler. Every control of every window is wired this way.
template <typename Sender, typename Signal, typename Receiver, typename Class, typename Result, typename... Args>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       Result (Class::*handler)(Args...))
{
    static_assert(std::is_base_of_v<Class, Receiver>, "the handler belongs to another class");
    return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        runHandler([&] { (receiver->*handler)(std::forward<Args>(args)...); });
    });
}

template <typename Sender, typename Signal, typename Functor,
          typename = std::enable_if_t<!std::is_member_function_pointer_v<Functor>>>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, const QObject* context, Functor functor)
{
    return QObject::connect(sender, signal, context,
                            HandlerDetail::Guard<decltype(&Functor::operator())>::wrap(std::move(functor)));
}
