#pragma once
#include <utility>
#include <variant>

// A value or the typed error that stopped its making: what services and
// readers answer instead of throwing. The error type need not be
// default-constructible.
template <class T, class E>
class Expected {
public:
    // A default T (QCoro's waiting needs a default-constructible result).
    Expected() = default;
    static Expected success(T value) { return Expected(std::in_place_index<0>, std::move(value)); }
    static Expected failure(E error) { return Expected(std::in_place_index<1>, std::move(error)); }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& operator*() const { return std::get<0>(m_state); }
    T& operator*() { return std::get<0>(m_state); }
    const T* operator->() const { return &std::get<0>(m_state); }
    // Only when !ok().
    const E& error() const { return std::get<1>(m_state); }

private:
    template <std::size_t I, class V>
    Expected(std::in_place_index_t<I> index, V&& v) : m_state(index, std::forward<V>(v)) {}

    std::variant<T, E> m_state;
};
